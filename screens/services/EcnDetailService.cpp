/*
 * Shows the detail rows of one service in a modal dialog and edits their coefficients and
 * attachments in place. The rows live in TableDetailService, refilled by RafraichirDetailService;
 * the grid is given a row count and reaches a row by moving that table's current record while
 * painting. An edit enters through Editer, goes on to an Appliquer method or ChoisirRattachement,
 * and rebuilds the whole list once it succeeds. SetNumeroServicePrincipal must come before
 * FormShow, because the rows and the visible columns depend on the service. The destructor drops
 * the shared detail, so an earlier dialog has to be gone before the next one fills it.
 */
#include "EcnDetailService.h"

#include "AjustementTexte.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalShell.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QPainter>

#include <algorithm>

TypeLigneDetailService LigneDetailChoisie{};
// Still set after the dialog closes, as its release is deferred; AfficherDetailService therefore
// tests it before making another.
TFicheDetailService* FicheDetailService = nullptr;

namespace {

// 99 * 256 = 25344, below the int16_t limit of 32767, so the cast in Editer cannot turn an
// accepted coefficient negative.
constexpr uint16_t CoefficientMaximum = 99 * 256;
constexpr TCouleur CouleurTitre = 0x0080E1E1;
constexpr TCouleur CouleurEnfant = 0x00E1E1E1;
constexpr TCouleur CouleurModifiable = 0x0080FFFF;

// Holds for the values 0 and 1 of ProfesseurCourant; higher values are users with restricted
// columns and edits.
bool Chef() { return ProfesseurCourant <= 1; }

// The row the list's walk reached while it paints; the cells read it.
bool LigneAtteinte = false;

// Gives the cell painters a copy of the record the walk stopped on. False outside a walk or past
// the last row, and the cell then paints nothing.
bool LigneDeGrille(TypeLigneDetailService& Ligne) {
  if (!LigneAtteinte || TableDetailService == nullptr) return false;
  Ligne = *TableDetailService;
  return true;
}

// Selection overrides Couleur, so callers pass just the unselected colour. Ecrire makes the
// matching switch to white text.
void Fond(QPainter* p, const QRect& R, TListVekDrawState Etat, TCouleur Couleur) {
  p->fillRect(R, (Etat & gdSelected) != 0 ? QColor(0, 0, 128) : CouleurQt(Couleur));
}

// Marge is the left inset only; the right one is fixed at 2 pixels, which is what right-aligned
// coefficients keep from the border.
void Ecrire(QPainter* p, const QRect& R, TListVekDrawState Etat, const QString& T, Qt::Alignment A, TCouleur Encre,
            int Marge, bool Gras = true) {
  QFont f = p->font();
  f.setBold(Gras);
  p->setFont(f);
  p->setPen((Etat & gdSelected) != 0 ? QColor(Qt::white) : CouleurQt(Encre));
  EcrireTexteAligne(*p, R.adjusted(Marge, 0, -2, 0), A | Qt::AlignVCenter, T);
}

}  // namespace

TFicheDetailService::TFicheDetailService(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheDetailService"));
  setWindowTitle(Traduire("EcnDetailTitre", "Détail du service du groupe"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  resize(723, 374);
  LigneDetailChoisie = TypeLigneDetailService{};
  ListeDetail = new TVekSortedStringList(this);
  ListeDetail->setObjectName(QStringLiteral("ListeDetail"));
  ListeDetail->SetNombreTris(0);
  TVekStringList* l = ListeDetail->Liste();
  l->SetFixedCols(0);
  l->SetFixedRows(1);
  l->SetDefaultRowHeight(18);
  l->SetVekOptions(AvecModification);
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(PetitesPolices ? 8 : 7);
  l->setFont(police);
  // The text is captured by value because the returned painter is called long after the
  // constructor's temporaries are gone.
  auto titre = [](const QString& T) {
    return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, T); };
  };
  // One handler serves the three editable columns: it carries the column's name, by which Editer
  // tells them apart.
  auto editeur = [this](const QString& Colonne) {
    return [this, Colonne](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
      Editer(Colonne, ACol, ARow, Continuer);
    };
  };
  ListeDetail->AjouterColonne(
      QStringLiteral("ColServiceMatiere"), 160,
      titre(Traduire("EcnDetailTitreMatiereSousMatiere", "Matière/Sous-matière")), nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        TypeLigneDetailService d{};
        QPainter* p = L->Canvas();
        if (p == nullptr || !LigneDeGrille(d)) return;
        Fond(p, R, Etat, d.Entete ? CouleurTitre : CouleurEnfant);
        // A heading with something under it gets a small downward triangle. It ends 8 pixels from
        // the left, which is why heading text starts at 10; the rows below are indented to 20.
        if (d.Entete && (d.NombreSousServices > 0 || d.NombreServicesRattaches > 0)) {
          QPolygon fleche;
          const int y = R.center().y();
          fleche << QPoint(R.left() + 2, y - 2) << QPoint(R.left() + 8, y - 2) << QPoint(R.left() + 5, y + 2);
          p->setBrush(Qt::black);
          p->drawPolygon(fleche);
        }
        Ecrire(p, R, Etat, NomMatiereLigneDetail(d), Qt::AlignLeft, clBlack, d.Entete ? 10 : 20);
      },
      nullptr, QString());
  ListeDetail->AjouterColonne(
      QStringLiteral("ColServiceEleve"), 160, titre(Traduire("EcnDetailTitreClasse", "Classe")), nullptr,
      [this](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        TypeLigneDetailService d{};
        QPainter* p = L->Canvas();
        if (p == nullptr || !LigneDeGrille(d)) return;
        Fond(p, R, Etat, d.Entete ? CouleurTitre : CouleurEnfant);
        // Blue marks a row that has a group. The mode is read at paint time through this, as it is
        // not known yet when the columns are built.
        Ecrire(p, R, Etat, NomClasseLigneDetail(d, FMode == ModeDetailService::Classe), Qt::AlignLeft,
               d.Groupe != 0 ? clBlue : clBlack, d.Entete ? 4 : 10);
      },
      nullptr, QString());
  ListeDetail->AjouterColonne(
      QStringLiteral("ColServiceProfesseur"), 115, titre(Traduire("EcnDetailTitreProfesseur", "Professeur")), nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        TypeLigneDetailService d{};
        QPainter* p = L->Canvas();
        if (p == nullptr || !LigneDeGrille(d)) return;
        Fond(p, R, Etat, d.Entete ? CouleurTitre : CouleurEnfant);
        // For a restricted user, red marks the services that are not theirs.
        const bool autre = ProfesseurCourant > 1 && !ServiceDuProfesseur(d.Service, ProfesseurCourant);
        Ecrire(p, R, Etat, NomProfesseurLigneDetail(d), Qt::AlignLeft, autre ? clRed : clBlack, d.Entete ? 4 : 10);
      },
      nullptr, QString());
  ListeDetail->AjouterColonne(
      QStringLiteral("ColServiceCoefficientMatiere"), 45, titre(Traduire("EcnDetailTitreCoefficient", "Coef. Moy. Mat.")),
      nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        TypeLigneDetailService d{};
        QPainter* p = L->Canvas();
        if (p == nullptr || !LigneDeGrille(d)) return;
        const bool m = d.CoefficientModifiable != 0;
        // The background tells what can be edited: yellow on a heading, white on a row below it.
        // Cells that cannot be edited keep the row's colour and stay blank, without a value.
        Fond(p, R, Etat, d.Entete ? (m ? CouleurModifiable : CouleurTitre) : (m ? clWhite : CouleurEnfant));
        if (m) Ecrire(p, R, Etat, TexteCoefficient(static_cast<uint16_t>(d.Coefficient)), Qt::AlignRight, clBlack, 2);
      },
      editeur(QStringLiteral("ColServiceCoefficientMatiere")), QString());
  ListeDetail->AjouterColonne(
      QStringLiteral("ColServiceCoefficientGeneral"), 45, titre(Traduire("EcnDetailTitreCoefficient", "Coef. Moy. Gén.")),
      nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        TypeLigneDetailService d{};
        QPainter* p = L->Canvas();
        if (p == nullptr || !LigneDeGrille(d)) return;
        const bool m = d.CoefficientGeneralModifiable != 0;
        Fond(p, R, Etat, d.Entete ? (m ? CouleurModifiable : CouleurTitre) : (m ? clWhite : CouleurEnfant));
        if (m)
          Ecrire(p, R, Etat, TexteCoefficient(static_cast<uint16_t>(d.CoefficientGeneral)), Qt::AlignRight, d.Entete ? clRed : clBlack, 2);
      },
      editeur(QStringLiteral("ColServiceCoefficientGeneral")), QString());
  ListeDetail->AjouterColonne(
      QStringLiteral("ColServiceServiceRattachement"), 180,
      titre(Traduire("EcnDetailTitreServiceRattachement", "Service de rattachement")), nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        TypeLigneDetailService d{};
        QPainter* p = L->Canvas();
        if (p == nullptr || !LigneDeGrille(d)) return;
        Fond(p, R, Etat, d.Entete ? CouleurModifiable : CouleurEnfant);
        Ecrire(p, R, Etat, NomRattachementLigneDetail(d), Qt::AlignLeft, clBlack, 4, d.Entete != 0);
      },
      editeur(QStringLiteral("ColServiceServiceRattachement")), QString());
  l->ReconstruireColonnes();
  l->SetRowHeights(0, 3 * 18);
  // Column visibility is settled here from the global state, once per dialog; only the attachment
  // column changes later, with the mode.
  const bool listeClasses = ListeRessourceCourante == 3 || ListeRessourceCourante == 4;
  ListeDetail->AfficherColonneNommee(QStringLiteral("ColServiceProfesseur"), Chef() || NombreProfesseurs() > 2);
  ListeDetail->AfficherColonneNommee(QStringLiteral("ColServiceCoefficientMatiere"), listeClasses);
  // Seeing this column is not enough to edit it: a main teacher gets it displayed, but Editer also
  // demands Chef().
  ListeDetail->AfficherColonneNommee(QStringLiteral("ColServiceCoefficientGeneral"),
                                     listeClasses && (Chef() || EstProfesseurPrincipal));
  // The list walks the detail rows itself while it paints, the current row kept.
  ListeDetail->SurSauverPointeurs = [this](TVekSortedStringList*) {
    // Pushes 0 when there is no table, so that the matching restore always has one entry to pop,
    // even when saves are nested.
    Pointeurs.push_back(TableDetailService != nullptr ? NumeroEnregistrement(TableDetailService) : 0);
  };
  ListeDetail->SurRestaurerPointeurs = [this](TVekSortedStringList*) {
    // Cleared first, so that a cell painted outside a walk cannot show whatever record happens to
    // be current.
    LigneAtteinte = false;
    if (Pointeurs.empty()) return;
    const uint32_t r = Pointeurs.back();
    Pointeurs.pop_back();
    if (TableDetailService != nullptr && r != 0) AllerAEnregistrement(TableDetailService, r);
  };
  ListeDetail->SurAccederAuPremier = [this](TVekSortedStringList*, TListCoord Cellule) {
    // Turns a grid row into a 1-based detail row: with one fixed row, Y = 1 gives 1 and Y = 5
    // gives 5.
    LigneAtteinte = AllerLigneDetail(static_cast<uint32_t>(Cellule.Y - ListeDetail->Liste()->FixedRows() + 1));
    return LigneAtteinte;
  };
  // Advancing is the same absolute move, computed from the cell, so it does not depend on where
  // the table was left. It copies the handler above and must follow its assignment.
  ListeDetail->SurAvancer = ListeDetail->SurAccederAuPremier;
  ListeDetail->SurSelection = [](TVekSortedStringList* L) {
    // Zeroed before the test, so an empty selection or an unreachable row leaves no stale choice
    // behind.
    LigneDetailChoisie = TypeLigneDetailService{};
    if (L->NombreLignesSelectionnees() > 0 && AllerLigneDetail(L->LigneSelectionnee(1)))
      LigneDetailChoisie = *TableDetailService;
  };
  BtnFermer = new QPushButton(Traduire("EcnDetailFermer", "Fermer"), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  // The coefficients are stored as they are typed: closing keeps the one being typed.
  MarquerBoutonValidation(BtnFermer);
  connect(BtnFermer, &QPushButton::clicked, this, [this] { reject(); });
}

// The detail rows and the chosen row are globals that end with the dialog; deleting an old dialog
// after a new one was filled would wipe the new one's data.
TFicheDetailService::~TFicheDetailService() {
  DetruireDetailService();
  LigneDetailChoisie = TypeLigneDetailService{};
}

// Sets title, mode and columns but loads no rows; FormShow or RafraichirDetailService does that.
// FService starts at 0, so passing 0 to a new dialog changes nothing.
void TFicheDetailService::SetNumeroServicePrincipal(uint32_t Service) {
  if (Service == FService) return;
  FService = Service;
  setWindowTitle(TitreDetailService(Service));
  FMode = ModeDuService(Service);
  ListeDetail->AfficherColonneNommee(QStringLiteral("ColServiceServiceRattachement"), FMode != ModeDetailService::Classe);
}

// The table is refilled before its rows are counted. The selection is dropped because the old row
// numbers may now designate other services.
void TFicheDetailService::RafraichirDetailService() {
  RemplirDetailService(FService);
  ListeDetail->ViderSelection();
  LigneDetailChoisie = TypeLigneDetailService{};
  ListeDetail->FixerNombreLignes(static_cast<int32_t>(NombreLignesDetail()), 0);
  ListeDetail->Liste()->InvaliderListe();
}

// Called explicitly by AfficherDetailService before exec, so the dialog is filled and sized before
// it appears.
void TFicheDetailService::FormShow() {
  RafraichirDetailService();
  FormResize();
}

// The width follows the visible columns, the height is kept. At height 374 the button sits at y =
// 342 and the list is 317 high, ending 20 pixels above it.
void TFicheDetailService::FormResize() {
  const int32_t largeur = ListeDetail->LargeurTotale() + 4;
  resize(largeur + 10 + LargeurDefilement, height());
  BtnFermer->setGeometry((width() - 75) / 2, height() - 32, 75, 25);
  ListeDetail->setGeometry(5, 5, width() - 10, std::max(0, BtnFermer->y() - 20 - 5));
}

void TFicheDetailService::AppliquerCoefficient(uint32_t Ligne, int16_t Coefficient) {
  if (!AllerLigneDetail(Ligne)) return;
  // Copied because the refresh below rebuilds the table this pointer leads into.
  const TypeLigneDetailService d = *TableDetailService;
  if (!ChangerCoefficientDetail(d.Service, Coefficient)) {
    SignalerCoefficientVerrouille(d.Service);
    return;
  }
  RafraichirDetailService();
}

// Same path as AppliquerCoefficient for the other coefficient. Chef() is not tested here but in
// Editer, before the value is typed.
void TFicheDetailService::AppliquerCoefficientGeneral(uint32_t Ligne, int16_t Coefficient) {
  if (!AllerLigneDetail(Ligne)) return;
  const TypeLigneDetailService d = *TableDetailService;
  if (!ChangerCoefficientGeneralDetail(d.Service, Coefficient)) {
    SignalerCoefficientVerrouille(d.Service);
    return;
  }
  RafraichirDetailService();
}

void TFicheDetailService::ChoisirRattachement(uint32_t Ligne) {
  if (!AllerLigneDetail(Ligne)) return;
  const TypeLigneDetailService d = *TableDetailService;
  // Tested before the list opens, so that nobody picks a service only to be refused.
  if (!ServiceModifiable(d.Service)) {
    SignalerRattachementVerrouille(d.Service);
    return;
  }
  const std::vector<uint32_t> services = ServicesDeRattachement(d.Service);
  std::vector<QStringList> lignes{{Traduire("EcnDetailAucun", "Aucun")}};
  {
    // Reading the labels moves TableServices; the guard puts its position back at the end of this
    // block, before the pick list runs.
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    for (uint32_t s : services) {
      AllerAEnregistrement(TableServices, s);
      QString t;
      if (StatutTable == StatutTrouve) LibelleService(t);
      // Pushed even when the record was not found, with an empty label, to keep the lines aligned
      // with services.
      lignes.push_back({t});
    }
  }
  // "Aucun" bold italic, the services bold.
  std::vector<StyleLigneChoix> styles(lignes.size(), StyleLigneChoix{true, false, false});
  styles[0].Italique = true;
  const int32_t choix = ChoisirLignesSelection(
      RectangleEcran(ListeDetail), Traduire("EcnDetailServiceDeRattachement", "Sélectionnez un service de rattachement"),
      Traduire("EcnDetailFermer", "Fermer"), {300}, lignes, {}, styles);
  if (choix < 1) return;
  // Choices count from 1 and the first is "Aucun": 1 gives 0, no attachment, 2 gives services[0],
  // 3 gives services[1]. Anything below 1 has already left without a change.
  const uint32_t cible = choix == 1 ? 0 : services[static_cast<std::size_t>(choix - 2)];
  if (!RattacherLigneDetail(d.Service, cible)) {
    SignalerRattachementVerrouille(d.Service);
    return;
  }
  RafraichirDetailService();
}

// Continuer stays false on every path, as the value is entered and stored from here. The row is
// read again from the table, so the checks rest on its current state.
void TFicheDetailService::Editer(const QString& Colonne, int32_t ACol, int32_t ARow, bool& Continuer) {
  Continuer = false;
  TVekStringList* l = ListeDetail->Liste();
  const uint32_t ligne = static_cast<uint32_t>(ARow - l->FixedRows() + 1);
  if (!AllerLigneDetail(ligne)) return;
  const TypeLigneDetailService d = *TableDetailService;
  LigneDetailChoisie = d;
  const bool general = Colonne == QLatin1String("ColServiceCoefficientGeneral");
  if (Colonne == QLatin1String("ColServiceServiceRattachement")) {
    // Attachments are changed on heading rows only, and only by Chef(); other clicks are ignored
    // without a message.
    if (d.Entete != 0 && Chef()) ChoisirRattachement(ligne);
    return;
  }
  // A cell that is not editable is ignored silently, whereas a locked service, tested next, gets a
  // message.
  if (general ? (d.CoefficientGeneralModifiable == 0 || !Chef()) : d.CoefficientModifiable == 0) return;
  if (!ServiceModifiable(d.Service)) {
    SignalerCoefficientVerrouille(d.Service);
    return;
  }
  uint16_t c = static_cast<uint16_t>(general ? d.CoefficientGeneral : d.Coefficient);
  // The field is laid over the cell, in viewport coordinates. False leaves the stored coefficient
  // as it was.
  if (!SaisirCoefficientZone(l->viewport(), l->CellRect(ACol, ARow), true, 0, 0, CoefficientMaximum, c)) return;
  if (general)
    AppliquerCoefficientGeneral(ligne, static_cast<int16_t>(c));
  else
    AppliquerCoefficient(ligne, static_cast<int16_t>(c));
}

// Service may be a part of a larger one; the dialog opens on the principal service found for it.
// Returns once the dialog is closed.
void AfficherDetailService(uint32_t Service) {
  const uint32_t principal = ServicePrincipalDuDetail(Service);
  // A previous dialog may still be waiting for its deferred release. That release is cancelled and
  // the dialog deleted now, so its destructor runs before the new one loads the shared detail.
  if (FicheDetailService != nullptr && AnnulerLiberationFiche(FicheDetailService)) {
    delete FicheDetailService;
    FicheDetailService = nullptr;
  }
  FicheDetailService = new TFicheDetailService;
  FicheDetailService->SetNumeroServicePrincipal(principal);
  FicheDetailService->FormShow();
  FicheDetailService->exec();
  LibererFicheDifferee(FicheDetailService, &FicheDetailService);
}
