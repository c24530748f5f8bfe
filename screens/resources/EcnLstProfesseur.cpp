/*
 * Shows the teachers as a three-column list in the resource area, lets the user edit cells, create
 * and delete teachers or set a civility on a selection, and docks its two panels in a host panel.
 * Rows are only places in an index, so a selection is saved as record numbers and turned back into
 * rows whenever the list changes. A selection change goes through ChoisirProfesseursSelectionnes,
 * which updates the shared selection, the selection order, the creation draft and the titles. Most
 * functions work on the table's current record, so position the table first and guard the position
 * where it must survive.
 */
#include "EcnLstProfesseur.h"

#include "AjustementTexte.h"
#include "VCLAlign.h"

#include "KalColon.h"

#include "EcnAffPeriode.h"
#include "EcnDonnees.h"
#include "EcnLstSelection.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalCivilite.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

// Draft behind the creation row. Each selection change refills it, and the name and first name
// entries write into it before anything reaches the table.
TypeProfesseur ProfesseurCreation{};
// Record numbers in the order the teachers were selected. ActualiserOrdreSelection can leave zeros
// in it where a teacher was deselected, so readers have to skip them.
TypeTableauIndices OrdreSelectionProfesseurs;


namespace {

// Index of this list's descriptor, also compared with ListeRessourceCourante to know whether the
// list is the one on display.
constexpr uint8_t Genre = 2;
constexpr TCouleur Marine = 0x800000;
// The width and font arrays are indexed by ClasseLargeur, from 0 to 3.
constexpr std::array<int32_t, 4> LargeursCivilite = {30, 40, 45, 50};
constexpr std::array<int32_t, 4> LargeursNom = {120, 160, 180, 200};
constexpr std::array<int32_t, 4> TaillesPetites = {8, 8, 8, 9};
constexpr std::array<int32_t, 4> TaillesGrandes = {6, 7, 7, 7};
// Indexed by the height class less one, unlike the arrays above, which follow the width class.
constexpr std::array<int32_t, 4> HauteursLignes = {16, 17, 18, 19};

DescripteurListeRessource& Entree() { return DescripteursListesRessources[Genre]; }

TVekSortedStringList* Liste() { return FicheListeProfesseurs == nullptr ? nullptr : FicheListeProfesseurs->ListeProfesseurs; }

// Capped at 3, the last entry of the four-entry arrays: a screen index of 5 gives 3.
std::size_t ClasseLargeur() { return std::min<std::size_t>(IndiceLargeurEcran, 3); }

// The shared pick list draws its caller's rows plainly: the label-list dialog asks for the
// civility instead, one column of 140 pixels, "Aucune" in bold italic, the labels in bold, the
// cancel button as asked.
bool ChoisirCiviliteParListe(QWidget* Ancre, const QString& Titre, const QString& Fermer, const QStringList& Lignes,
                             int32_t& Ligne) {
  // Set first, so that a cancelled dialog or one closed with nothing selected reports row 0, which
  // callers take as no choice.
  Ligne = 0;
  // Line being drawn, shared by the three walk callbacks: the first-row callback sets it, the cell
  // reads it, the advance moves it. They capture it by reference, so they must not be called after
  // this function returns.
  std::size_t curseur = 0;
  const QPoint point = Ancre != nullptr ? Ancre->mapToGlobal(QPoint(0, 0)) : QPoint(100, 100);
  const int32_t resultat = ExecuterListeSelection(point, Titre, QString(), [&](TFicheListeSelection& Fiche) {
    Fiche.BtnAnnuler->setText(Fermer);
    TVekSortedStringList* liste = Fiche.ListeSelection;
    liste->Liste()->SetVekOptions(0);
    auto donnee = [&curseur, &Lignes](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      if (curseur >= static_cast<std::size_t>(Lignes.size())) return;
      QPainter* p = L->Canvas();
      if (p == nullptr) return;
      QFont f = p->font();
      f.setBold(true);
      f.setItalic(curseur == 0);
      p->setFont(f);
      EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), (curseur == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                  Lignes[static_cast<qsizetype>(curseur)]);
    };
    liste->AjouterColonne(QStringLiteral("1"), 140, {}, {}, donnee, {}, QString());
    Fiche.NombreLignes = static_cast<int32_t>(Lignes.size());
    Fiche.SurAccederAuPremierAppelant = [&curseur, &Lignes](TVekSortedStringList* L, TListCoord Cellule) {
      // Offset from the first data row. With 1 fixed row, grid row 1 gives 0, the first label;
      // grid row 0 gives -1, which is turned into the past-the-end value so that the walk stops at
      // once.
      const int32_t d = Cellule.Y - L->Liste()->FixedRows();
      curseur = d >= 0 ? static_cast<std::size_t>(d) : static_cast<std::size_t>(Lignes.size());
      return curseur < static_cast<std::size_t>(Lignes.size());
    };
    Fiche.SurAvancerAppelant = [&curseur, &Lignes](TVekSortedStringList*, TListCoord) {
      if (curseur < static_cast<std::size_t>(Lignes.size())) ++curseur;
      return curseur < static_cast<std::size_t>(Lignes.size());
    };
    Fiche.SurSelectionAppelant = [&Ligne](TVekSortedStringList* L) {
      // Selected rows count from 1, as CiviliteDeLigne expects.
      Ligne = L->NombreLignesSelectionnees() > 0 ? static_cast<int32_t>(L->LigneSelectionnee(1)) : 0;
    };
  });
  return resultat == 1;
}

// The text being typed on the creation row, on white.
void EcrireSurBlanc(TVekStringList* L, const QRect& R, const QString& Texte) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  p->fillRect(R, Qt::white);
  p->setPen(Qt::black);
  EcrireCellule(L, R, Texte, Qt::AlignLeft, false, 5);
}

// True while the list is entering a new teacher; the editors then work on ProfesseurCreation
// instead of the table's current record.
bool EnCreation(const TVekStringList* L) { return L->OperationEnCours() == OperationCreation; }

// The teacher of a data row (from 1) made current; false past the extracted teachers.
bool AllerLigne(int32_t Ligne) {
  // The table stays on the teacher reached, so a caller that must keep its position wraps the call
  // in a GardePosition. Extrait is read only once StatutTable has confirmed a record.
  if (TableProfesseurs == nullptr || Ligne < 1) return false;
  AllerProfesseur(1, static_cast<uint32_t>(Ligne));
  return StatutTable > 0 && TableProfesseurs->Extrait != 0;
}

// Turns a grid row into a data row. With 2 fixed rows, grid row 2 is data row 1, and grid row 1
// gives 0, which AllerLigne refuses.
int32_t LigneDonnee(const TVekCustomList* L, int32_t Ligne) { return Ligne - L->FixedRows() + 1; }

// The teacher stored becomes the only one selected.
void SelectionnerSeul(uint32_t Numero) {
  // The row count comes first because RestaurerSelectionProfesseurs ignores rows beyond the
  // current count, which would lose a teacher just added at the end.
  if (TVekSortedStringList* l = Liste()) l->FixerNombreLignes(static_cast<int32_t>(NombreProfesseursExtraits()), 0);
  TypeTableauIndices s;
  AjouterElement(Numero, s);
  RestaurerSelectionProfesseurs(s);
  RafraichirListeProfesseurs();
}

// The edit result when the entry did not validate: a cancel ends the walk, a refused value keeps the cell.
void SuiteNonValidee(int32_t& Pas, bool& Continuer) {
  // Cancel is tested first and wins if both flags are set. With neither flag, both outputs keep
  // their values and the walk goes on.
  if (EtatSaisie & SaisieAnnulee)
    Continuer = false;
  else if (EtatSaisie & SaisieErreur)
    Pas = 0;
}

// On the creation row the name only goes into the draft and the walk continues to the first name,
// whose entry creates the teacher. On a data row the name is stored at once and the teacher
// becomes the only one selected.
void EditerNom(TVekStringList* L, int32_t Colonne, int32_t Ligne, int32_t& Pas, bool& Continuer) {
  const bool creation = EnCreation(L);
  if (!creation && !AllerLigne(LigneDonnee(L, Ligne))) {
    Continuer = false;
    return;
  }
  QString texte = creation ? QString() : TableProfesseurs->Nom.EnQString();
  if (!SaisirChampCellule(L, 0, Colonne, Ligne, 16, true, true, texte)) return SuiteNonValidee(Pas, Continuer);
  if (creation) {
    if (!EnregistrerNomProfesseur(true, texte)) Pas = 0;
    L->InvalidateRow(Ligne);
    return;
  }
  // Read before the name is stored, so the reselection does not depend on where the store leaves
  // the table.
  const uint32_t numero = NumeroEnregistrement(TableProfesseurs);
  if (!EnregistrerNomProfesseur(false, texte)) {
    Pas = 0;
    return;
  }
  SelectionnerSeul(numero);
}

// On the creation row this entry is the one that adds the teacher, from the draft name and the
// text typed here. A refusal keeps the cell open with Pas at 0 and leaves the selection alone.
void EditerPrenom(TVekStringList* L, int32_t Colonne, int32_t Ligne, int32_t& Pas, bool& Continuer) {
  const bool creation = EnCreation(L);
  if (!creation && !AllerLigne(LigneDonnee(L, Ligne))) {
    Continuer = false;
    return;
  }
  QString texte = creation ? QString() : TableProfesseurs->Prenom.EnQString();
  if (!SaisirChampCellule(L, 0, Colonne, Ligne, 16, true, false, texte)) return SuiteNonValidee(Pas, Continuer);
  if (!EnregistrerPrenomProfesseur(creation, texte)) {
    Pas = 0;
    return;
  }
  // The new teacher is selected: the creation ends on him.
  if (creation) Continuer = false;
  // Relies on the store leaving the changed or new teacher as the table's current record, since
  // its number is read only now.
  SelectionnerSeul(NumeroEnregistrement(TableProfesseurs));
}

// The civility goes to the whole stored selection, not just to the row edited, which is why the
// cell's coordinates are unused. The creation row has no civility entry, so the walk ends there,
// as it does when the dialog is cancelled.
void EditerCivilite(TVekStringList* L, int32_t, int32_t, int32_t&, bool& Continuer) {
  if (EnCreation(L) || !AffecterCiviliteProfesseurs(L)) Continuer = false;
}

// Record number of the civility in row r (from 1) of the first index.
uint32_t CiviliteDeLigne(int32_t Ligne) {
  // Row 0 means no choice and gives 0. Row 1, shown as "Aucune", gives the number of the first
  // record of the index rather than 0.
  if (TableCivilites == nullptr || Ligne < 1) return 0;
  GardePosition garde(EmpilerPositionCivilites, DepilerPositionCivilites);
  AllerAPosition(TableCivilites, 1, static_cast<uint32_t>(Ligne));
  // The number is read while the table is still on the chosen row; the guard puts the earlier
  // position back on return.
  const uint32_t n = StatutTable > 0 ? NumeroEnregistrement(TableCivilites) : 0;
  return n;
}

}  // namespace

// AffecterCiviliteProfesseurs opens the dialog through this pointer, so another function with the
// same signature can stand in for it.
TChoixCivilite ChoisirCiviliteProfesseurs = ChoisirCiviliteParListe;

// Builds the panels once and connects the list's callbacks to the functions below. The columns are
// not made here: ActiverListeProfesseurs defines them each time the list is shown.
TFicheListeProfesseurs::TFicheListeProfesseurs(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheListeProfesseurs"));
  PanelTitreProfesseurs = new TVekPanel(this);
  TitreSelectionListeProfesseurs = new TVekPanel(PanelTitreProfesseurs);
  TitreSelectionListeProfesseurs->SetColor(clHighlight);
  TitreListeProfesseurs = new TVekPanel(PanelTitreProfesseurs);
  LabelProfesseurs = new QLabel(TitreListeProfesseurs);
  QFont gras = LabelProfesseurs->font();
  gras.setBold(true);
  LabelProfesseurs->setFont(gras);
  PanelPeriode = new TVekPanel(TitreListeProfesseurs);
  PanelPeriode->hide();
  PanelFenetreProfesseurs = new TVekPanel(this);
  PanelListeProfesseurs = new TVekPanel(PanelFenetreProfesseurs);
  ListeProfesseurs = new TVekSortedStringList(PanelListeProfesseurs);
  BrancherColonnesCatalogue(ListeProfesseurs, GenreProfesseursEcran);
  ListeProfesseurs->SetNombreTris(0);
  TVekStringList* l = ListeProfesseurs->Liste();
  l->SetFixedCols(0);
  l->SetVekOptions(AvecMultiSelec | AvecSuppression | AvecModification);
  BtnExtraire = new QPushButton(PanelFenetreProfesseurs);
  BtnExtraire->setObjectName(QStringLiteral("BtnExtraire"));
  // A QPushButton does not wrap its text, so the caption is a word-wrapped label laid over the
  // button.
  TexteExtraire = new QLabel(
      Traduire("EcnLstProfesseurExtraire", QString::fromUtf8("Extraire en fonction des matières d'équivalence")), BtnExtraire);
  TexteExtraire->setObjectName(QStringLiteral("TexteExtraire"));
  TexteExtraire->setWordWrap(true);
  TexteExtraire->setAlignment(Qt::AlignCenter);
  // Lets clicks on the label reach the button underneath.
  TexteExtraire->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The button has no text of its own, so assistive tools get the caption from here.
  BtnExtraire->setAccessibleName(TexteExtraire->text());
  BtnExtraire->hide();
  connect(BtnExtraire, &QPushButton::clicked, this, [] { InterfaceEcrans().AfficherExtractionProfesseurs(); });

  ListeProfesseurs->SurSelection = [](TVekSortedStringList*) { ChoisirProfesseursSelectionnes(); };
  ListeProfesseurs->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeProfesseurs->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  ListeProfesseurs->SurAccederAuPremier = [](TVekSortedStringList* L, TListCoord c) {
    return AllerLigne(LigneDonnee(L->Liste(), c.Y));
  };
  // Advances along index 3 and stops at the first teacher not extracted, so the extracted ones
  // must stand together at the front of that index.
  ListeProfesseurs->SurAvancer = [](TVekSortedStringList*, TListCoord) {
    EnregistrementSuivant(TableProfesseurs, 3);
    return StatutTable > 0 && TableProfesseurs->Extrait != 0;
  };
  ListeProfesseurs->SurSuppression = [](TVekSortedStringList*) { SupprimerProfesseursSelectionnes(); };
  ListeProfesseurs->SurParseur = [](TVekSortedStringList*, const QString& Texte) {
    if (!ChercherProfesseurParNom(Texte)) return -1;
    // Index 3 holds one entry ahead of the first row, so a teacher at position 5 is on row 4. The
    // -1 returned above means nothing was found.
    return static_cast<int>(PositionDansIndex(TableProfesseurs, 3)) - 1;
  };
  // The text describes the first selected teacher, whatever cell is passed. The guard keeps the
  // table where it was, and an empty text comes back when nothing is selected.
  ListeProfesseurs->SurAccederInfoFantome = [](TVekSortedStringList* L, int, int) {
    QString texte;
    if (L->NombreLignesSelectionnees() == 0 || TableProfesseurs == nullptr) return texte;
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    if (AllerLigne(static_cast<int32_t>(L->LigneSelectionnee(1)))) LibelleProfesseur(true, true, texte);
    return texte;
  };
}

// Empties the columns before adding them, because it runs at every activation and would otherwise
// pile up duplicates. Each column gets a title drawer, a creation row drawer, a data drawer and an
// editor; the data drawers read the table's current record, which the list's walk has to have
// positioned.
void TFicheListeProfesseurs::DefinirColonnes() {
  TVekSortedStringList* liste = ListeProfesseurs;
  liste->ViderColonnes();
  auto titre = [](const QString& Texte) -> TProcedureDessin {
    return [Texte](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      EcrireCellule(L, R, Texte, Qt::AlignHCenter, true, 0);
    };
  };
  // Shows the draft name during a creation and the word "Nouveau" the rest of the time; the first
  // name column stays blank outside a creation.
  auto nouveau = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    if (EnCreation(L)) return EcrireSurBlanc(L, R, ProfesseurCreation.Nom.EnQString());
    QPainter* p = L->Canvas();
    if (p == nullptr) return;
    QFont f = p->font();
    f.setPointSize(PetitesPolices ? 8 : 7);
    p->setFont(f);
    p->setPen(CouleurQt(Marine));
    EcrireCellule(L, R, Traduire("EcnLstProfesseurNouveau", QStringLiteral("Nouveau")), Qt::AlignHCenter, true, 0);
  };
  auto prenomCreation = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    if (EnCreation(L)) EcrireSurBlanc(L, R, ProfesseurCreation.Prenom.EnQString());
  };
  const std::size_t c = ClasseLargeur();
  liste->AjouterColonne(QStringLiteral("ColProfCiv"), LargeursCivilite[c], titre(QStringLiteral("Civ.")), {},
                        [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                          EcrireCellule(L, R, TexteProfCiv(), Qt::AlignLeft, false, 2);
                        },
                        EditerCivilite, QString());
  liste->AjouterColonne(QStringLiteral("ColProfNom"), LargeursNom[c], titre(QStringLiteral("Nom")), nouveau,
                        [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                          EcrireCellule(L, R, TableProfesseurs->Nom.EnQString(), Qt::AlignLeft, false, 5);
                        },
                        EditerNom, QString());
  liste->AjouterColonne(QStringLiteral("ColProfPrenom"), LargeursNom[c], titre(QString::fromUtf8("Prénom")), prenomCreation,
                        [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                          EcrireCellule(L, R, TableProfesseurs->Prenom.EnQString(), Qt::AlignLeft, false, 5);
                        },
                        EditerPrenom, QString());
  // Entry goes name, first name, civility, although civility is the leftmost column. The name has
  // to precede the first name because EditerPrenom creates the teacher from the name already in
  // the draft.
  liste->FixerOrdreSaisie(2, 1);
  liste->FixerOrdreSaisie(3, 2);
  liste->FixerOrdreSaisie(1, 3);
}

// Writes rows shown over teachers in the table, leaving one record out of the total. With 14 grid
// rows, 2 of them fixed, and 41 records, the label reads "Professeurs : 12 / 40".
void TFicheListeProfesseurs::MettreAJourTitres() {
  const uint32_t total = NombreProfesseurs();
  LabelProfesseurs->setText(Traduire("EcnLstProfesseurProfesseurs", QStringLiteral("Professeurs")) +
                            QStringLiteral(" : ") +
                            QString::number(std::max(0, ListeProfesseurs->Liste()->RowCount() -
                                                            ListeProfesseurs->Liste()->FixedRows())) +
                            QStringLiteral(" / ") + QString::number(total > 0 ? total - 1 : 0));
  TitreSelectionListeProfesseurs->SetCaption(QString::number(ListeProfesseurs->NombreLignesSelectionnees()));
}

// Keeps the order of selection across changes. With two or more selected, newcomers go to the end;
// only when there are none are deselected teachers replaced by 0, so the others keep their places.
// From 4, 9, 6, deselecting 9 gives 4, 0, 6, and selecting it again gives 4, 0, 6, 9. With one or
// none selected the order starts afresh.
void ActualiserOrdreSelection(TypeTableauIndices& Ordre, const TypeTableauIndices& Selectionnes) {
  if (Selectionnes.Nombre >= 2) {
    bool ajoute = false;
    for (uint32_t i = 1; i <= Selectionnes.Nombre; ++i) {
      uint32_t position = 0;
      if (!ChercherElement(Selectionnes[i], Ordre, position)) {
        AjouterElementEnFin(Selectionnes[i], Ordre);
        ajoute = true;
      }
    }
    if (!ajoute)
      for (uint32_t i = 1; i <= Ordre.Nombre; ++i)
        if (Ordre[i] != 0 && !ContientElement(Ordre[i], Selectionnes)) Ordre[i] = 0;
    return;
  }
  ViderEnsemble(Ordre);
  if (Selectionnes.Nombre == 1) AjouterElementEnFin(Selectionnes[1], Ordre);
}

// In creation only the draft changes and no duplicate check is made here. Otherwise the current
// record is renamed, and a refusal beeps, warns and returns false so that the editor keeps the
// cell.
bool EnregistrerNomProfesseur(bool Creation, const QString& Saisi) {
  QString nom = Saisi;
  if (!AccepterNomSaisi(nom)) return false;
  const ChaineCourte<16> ancien = ProfesseurCreation.Nom;
  ProfesseurCreation.Nom.Affecter(nom);
  if (Creation || TableProfesseurs == nullptr) return true;
  if (ChangerNomProfesseur(nom)) return true;
  // The draft was changed before the attempt, so the refused name is taken out again.
  ProfesseurCreation.Nom = ancien;
  QApplication::beep();
  AfficherMessage(true, Traduire("EcnLstProfesseurNomDejaDansListe", QString::fromUtf8("Ce nom est déjà dans la liste !")),
                  QString(), GenreAlerte, Boutons({BoutonOK}));
  return false;
}

bool EnregistrerPrenomProfesseur(bool Creation, const QString& Saisi) {
  QString prenom = Saisi;
  // The result is not tested here, unlike for the name: only the text handed back is used.
  AccepterNomSaisi(prenom, QString(), false);
  const ChaineCourte<16> ancien = ProfesseurCreation.Prenom;
  ProfesseurCreation.Prenom.Affecter(prenom);
  if (TableProfesseurs == nullptr) return false;
  // A creation passes the whole draft, whose remaining fields were copied from the last selected
  // teacher; an edit changes only the first name of the current record.
  if (Creation ? AjouterProfesseur(ProfesseurCreation) : ChangerPrenomProfesseur(prenom)) return true;
  ProfesseurCreation.Prenom = ancien;
  QApplication::beep();
  AfficherMessage(true,
                  Traduire("EcnLstProfesseurProfesseurDejaDansListe",
                           QString::fromUtf8("Ce professeur est déjà dans la liste !")),
                  QString(), GenreAlerte, Boutons({BoutonOK}));
  return false;
}

// Works on the stored selection and not on the highlighted rows, so ChoisirProfesseursSelectionnes
// or SauverSelectionProfesseurs must have brought it up to date.
void AppliquerCiviliteProfesseurs(uint32_t Civilite) {
  ChangerCiviliteProfesseurs(Entree().Selection, Civilite);
}

// Returns false when there is no civility table or the dialog is cancelled. Accepting without a
// selected row returns true and changes nothing.
bool AffecterCiviliteProfesseurs(QWidget* Ancre) {
  if (TableCivilites == nullptr) return false;
  QStringList lignes;
  {
    // The inner block ends the guard before the dialog opens, so the table is back in place by
    // then.
    GardePosition garde(EmpilerPositionCivilites, DepilerPositionCivilites);
    PremierEnregistrement(TableCivilites, 1);
    while (StatutTable > 0) {
      // The list is empty only on the first pass, so the first record is shown as "Aucune"
      // whatever its label. The labels follow index 1, the same index CiviliteDeLigne uses to turn
      // the row back into a record.
      lignes << (lignes.isEmpty() ? Traduire("EcnLstProfesseurAucune", QStringLiteral("Aucune"))
                                  : TableCivilites->Libelle.EnQString());
      EnregistrementSuivant(TableCivilites, 1);
    }
  }
  int32_t ligne = 0;
  if (!ChoisirCiviliteProfesseurs(Ancre, Traduire("EcnLstProfesseurCivilites", QString::fromUtf8("Civilités")),
                                Traduire("EcnLstProfesseurFermer", QStringLiteral("Fermer")), lignes, ligne))
    return false;
  if (ligne >= 1) {
    AppliquerCiviliteProfesseurs(CiviliteDeLigne(ligne));
    if (TVekSortedStringList* l = Liste()) l->Liste()->InvaliderListe();
  }
  return true;
}

// Docks the panels in Hote and sets the list up for the current tab; a non-zero Argument adds the
// period selector. ListeRessourceCourante must already designate this list, otherwise the final
// resize returns without laying anything out.
void ActiverListeProfesseurs(TVekPanel* Hote, uint8_t Argument) {
  TFicheListeProfesseurs* f = FicheListeProfesseurs;
  if (f == nullptr) return;
  f->PanelTitreProfesseurs->hide();
  f->PanelFenetreProfesseurs->hide();
  f->DefinirColonnes();
  AppliquerColonnesCatalogue(f->ListeProfesseurs, GenreProfesseursEcran);
  // Editing is open only on the resources tab and while ProfesseurCourant is 0 or 1; everywhere
  // else the same list is for reading and selecting.
  if (OngletCourant != OngletRessources || ProfesseurCourant > 1)
    InterdireEditionListe(f->ListeProfesseurs);
  else
    AutoriserEditionListe(f->ListeProfesseurs);
  f->TitreListeProfesseurs->SetColor(DescripteursOnglets[OngletCourant].Couleur);
  AncrerDansHote(f->PanelTitreProfesseurs, Hote);
  AncrerDansHote(f->PanelFenetreProfesseurs, Hote);
  f->SelecteurPeriodeAffiche = Argument != 0;
  f->PanelPeriode->setVisible(f->SelecteurPeriodeAffiche);
  if (f->SelecteurPeriodeAffiche) AfficherSelecteurPeriode(f->PanelPeriode, OngletCourant == OngletBulletins);
  // RetaillerListeProfesseurs reserves the button's height on the same condition, so the two tests
  // must stay alike.
  f->BtnExtraire->setVisible(OngletCourant == OngletResultats);
  f->PanelTitreProfesseurs->show();
  f->PanelFenetreProfesseurs->show();
  RetaillerListeProfesseurs();
}

void DesactiverListeProfesseurs() {
  TFicheListeProfesseurs* f = FicheListeProfesseurs;
  if (f == nullptr) return;
  // The selector is hidden only if this list had shown it.
  if (f->SelecteurPeriodeAffiche) MasquerSelecteurPeriode();
  f->SelecteurPeriodeAffiche = false;
  f->PanelPeriode->hide();
  f->PanelTitreProfesseurs->hide();
  f->PanelFenetreProfesseurs->hide();
  // The panels go back to the form because a Qt parent deletes its children: left in the host,
  // they would be destroyed with it and the form would keep dangling pointers.
  f->PanelTitreProfesseurs->setParent(f);
  f->PanelFenetreProfesseurs->setParent(f);
}

// Saves the selection as record numbers before the row count changes, then restores it, because
// the same row may now hold another teacher. The last steps bring the stored selection, the draft
// and the titles into line.
void RafraichirListeProfesseursAffichee() {
  TVekSortedStringList* l = Liste();
  if (l == nullptr) return;
  TypeTableauIndices s;
  SauverSelectionProfesseurs(s);
  l->FixerNombreLignes(static_cast<int32_t>(NombreProfesseursExtraits()), 0);
  RestaurerSelectionProfesseurs(s);
  ChoisirProfesseursSelectionnes();
  if (ListeRessourceCourante == Genre) RetaillerListeProfesseurs();
}

// Replaces the content of Ensemble with the record numbers of the highlighted rows, leaving out
// rows that no longer lead to an extracted teacher. The result is empty when the list or the table
// does not exist.
void SauverSelectionProfesseurs(TypeTableauIndices& Ensemble) {
  ViderEnsemble(Ensemble);
  TVekSortedStringList* l = Liste();
  if (l == nullptr || TableProfesseurs == nullptr) return;
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  for (uint32_t i = 1; i <= l->NombreLignesSelectionnees(); ++i)
    if (AllerLigne(static_cast<int32_t>(l->LigneSelectionnee(i))))
      AjouterElement(NumeroEnregistrement(TableProfesseurs), Ensemble);
}

void RestaurerSelectionProfesseurs(const TypeTableauIndices& Ensemble) {
  TVekSortedStringList* l = Liste();
  if (l == nullptr || TableProfesseurs == nullptr) return;
  l->ViderSelection();
  const int32_t lignes = l->Liste()->RowCount() - l->Liste()->FixedRows();
  {
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    for (uint32_t i = 1; i <= Ensemble.Nombre; ++i) {
      AllerAEnregistrement(TableProfesseurs, Ensemble[i]);
      // Teachers deleted or no longer extracted since the save have no row and silently drop out
      // of the selection.
      if (StatutTable <= 0 || TableProfesseurs->Extrait == 0) continue;
      // Position 2 in the index is row 1. Position 1 would give row 0, which the range test below
      // rejects, as it does rows beyond the current count.
      const int32_t ligne = static_cast<int32_t>(PositionDansIndex(TableProfesseurs, 3)) - 1;
      if (ligne >= 1 && ligne <= lignes) l->SelectionnerLigne(static_cast<uint32_t>(ligne));
    }
  }
  l->MontrerSelection();
  l->Liste()->InvaliderListe();
}

// Central reaction to a selection change. It leaves the teacher table on the last selected
// teacher, with no guard to put the earlier position back.
void ChoisirProfesseursSelectionnes() {
  TVekSortedStringList* l = Liste();
  if (l == nullptr || TableProfesseurs == nullptr) return;
  TypeTableauIndices& s = Entree().Selection;
  SauverSelectionProfesseurs(s);
  if (s.Nombre > 0) {
    // A copy is restored because s is the shared set: anything that rewrites it while rows are
    // being reselected would change the set being read.
    TypeTableauIndices copie;
    CopierEnsemble(s, copie);
    RestaurerSelectionProfesseurs(copie);
  }
  // The creation row copies the last selected teacher, or the first by name.
  const uint32_t n = l->NombreLignesSelectionnees();
  // Falls back to the first teacher of index 2 when nothing is selected or the selected row leads
  // nowhere.
  if (n == 0 || !AllerLigne(static_cast<int32_t>(l->LigneSelectionnee(n)))) PremierEnregistrement(TableProfesseurs, 2);
  // The number is noted because the display refresh may move the table; the position is found
  // again afterwards. If the record cannot be reached any more, the draft is emptied.
  const uint32_t courant = StatutTable > 0 ? NumeroEnregistrement(TableProfesseurs) : 0;
  // Done before the display refresh, so that whatever is redrawn sees the new order.
  ActualiserOrdreSelection(OrdreSelectionProfesseurs, s);
  RafraichirAffichage(false, 1);
  if (courant != 0) AllerAEnregistrement(TableProfesseurs, courant);
  if (courant != 0 && StatutTable > 0)
    ProfesseurCreation = *TableProfesseurs;
  else
    ViderProfesseur(ProfesseurCreation);
  if (FicheListeProfesseurs != nullptr) FicheListeProfesseurs->MettreAJourTitres();
}

void SelectionnerTousProfesseurs() {
  TVekSortedStringList* l = Liste();
  if (l == nullptr) return;
  const int32_t lignes = l->Liste()->RowCount() - l->Liste()->FixedRows();
  for (int32_t i = 1; i <= lignes; ++i) l->SelectionnerLigne(static_cast<uint32_t>(i));
  SauverSelectionProfesseurs(Entree().Selection);
  RafraichirListeProfesseurs();
}

// The selection is saved again first, so the deletion acts on what is highlighted now. When
// SupprimerSelectionProfesseurs returns false, the list is left as it is; otherwise the teachers
// still in the set are selected again.
void SupprimerProfesseursSelectionnes() {
  TypeTableauIndices& s = Entree().Selection;
  SauverSelectionProfesseurs(s);
  if (!SupprimerSelectionProfesseurs(s)) return;
  TypeTableauIndices restants;
  CopierEnsemble(s, restants);
  // The new row count has to be in place before the restore, which checks rows against it.
  if (TVekSortedStringList* l = Liste()) l->FixerNombreLignes(static_cast<int32_t>(NombreProfesseursExtraits()), 0);
  RestaurerSelectionProfesseurs(restants);
  RafraichirListeProfesseurs();
}

// Sizes columns, font, rows and panels for the screen classes, and does nothing while another list
// is on display. The panels are laid out before their sizes are read for the children.
void RetaillerListeProfesseurs() {
  TFicheListeProfesseurs* f = FicheListeProfesseurs;
  if (f == nullptr || ListeRessourceCourante != Genre) return;
  const std::size_t c = ClasseLargeur();
  TVekSortedStringList* liste = f->ListeProfesseurs;
  liste->FixerLargeurColonneNommee(QStringLiteral("ColProfCiv"), LargeursCivilite[c]);
  liste->FixerLargeurColonneNommee(QStringLiteral("ColProfNom"), LargeursNom[c]);
  liste->FixerLargeurColonneNommee(QStringLiteral("ColProfPrenom"), LargeursNom[c]);
  AppliquerLargeursCatalogue(liste, GenreProfesseursEcran);
  // The font is set before the columns are widened, since the width of the captions depends on it.
  QFont police = liste->Liste()->font();
  police.setPointSize(PetitesPolices ? TaillesPetites[c] : TaillesGrandes[c]);
  liste->Liste()->setFont(police);
  ElargirColonnes(liste->Liste(), {{QStringLiteral("ColProfCiv"), QStringLiteral("Civ."), {}},
                                   {QStringLiteral("ColProfNom"), QStringLiteral("Nom"), {}},
                                   {QStringLiteral("ColProfPrenom"), QString::fromUtf8("Prénom"), {}}});
  // Classes run from 1 to 4 and the array from 0 to 3. Class 0 is raised to 1 and gives 16 pixels;
  // class 6 is lowered to 4 and gives 19.
  const std::size_t h = static_cast<std::size_t>(std::clamp(ClasseHauteurEcran, 1, 4) - 1);
  liste->Liste()->SetDefaultRowHeight(HauteursLignes[h]);
  DisposerListeRessource(f->PanelTitreProfesseurs, f->PanelFenetreProfesseurs, liste->LargeurTotale());
  const QSize titre = f->PanelTitreProfesseurs->size();
  // The left 40 pixels hold the count of selected teachers and the title takes the rest: at a
  // width of 300, the title gets 260 and its label, indented by 5, gets 255.
  f->TitreSelectionListeProfesseurs->setGeometry(0, 0, 40, titre.height());
  f->TitreListeProfesseurs->setGeometry(40, 0, std::max(0, titre.width() - 40), titre.height());
  f->LabelProfesseurs->setGeometry(5, 0, std::max(0, titre.width() - 45), titre.height());
  if (f->SelecteurPeriodeAffiche) {
    // At most 300 pixels, against the right edge of the title. For a title panel 500 wide, the
    // selector is 300 wide and starts at 160.
    const int largeur = std::min(300, std::max(0, titre.width() - 40));
    f->PanelPeriode->setGeometry(std::max(0, titre.width() - 40 - largeur), 0, largeur, titre.height());
    PlacerSelecteurPeriode();
  }
  const QSize fenetre = f->PanelFenetreProfesseurs->size();
  // The button grows to the lines its caption takes at the list's width.
  constexpr int marge = 6;
  const int lignes = f->TexteExtraire->heightForWidth(std::max(1, fenetre.width() - 2 * marge));
  // Text height plus both margins, with a minimum of 40: a text 45 high gives 57. Outside the
  // results tab the height is 0 and the list takes the whole panel.
  const int bouton = OngletCourant == OngletResultats ? std::max(40, lignes + 2 * marge) : 0;
  f->PanelListeProfesseurs->setGeometry(0, 0, fenetre.width(), std::max(0, fenetre.height() - bouton));
  liste->setGeometry(0, 0, fenetre.width(), std::max(0, fenetre.height() - bouton));
  f->BtnExtraire->setGeometry(0, std::max(0, fenetre.height() - bouton), fenetre.width(), bouton);
  // The same margins as in the measurement above, so the caption wraps as it was measured.
  f->TexteExtraire->setGeometry(f->BtnExtraire->rect().adjusted(marge, marge, -marge, -marge));
  f->MettreAJourTitres();
}

namespace {

// Adapter through which the screen dispatcher drives this list; each override hands over to the
// functions above. The :: before Liste is needed because the member of that name hides the file's
// own function.
class TZoneListeProfesseurs : public TZoneEcran {
 public:
  TZoneListeProfesseurs() : TZoneEcran(GenreListe, ::Genre) {
    AjouterCommande("CmdToutSelectionner", SelectionnerTousProfesseurs);
    AjouterCommande("CmdSupprimerSelection", SupprimerProfesseursSelectionnes);
    AjouterCommande("CmdAffecterLaCivilite", [] {
      // Refreshes only when the choice was accepted; a cancel leaves the list untouched.
      if (AffecterCiviliteProfesseurs(::Liste())) RafraichirListeProfesseursAffichee();
    });
    AjouterCommande("CmdInitialiserMotDePasse", [] { SupprimerMotsDePasseProfesseurs(); });
  }
  // The dispatcher docks a list into a panel.
  void Afficher(QWidget* Hote, int32_t Argument) override {
    // The cast is unchecked, so Hote must really be a TVekPanel. The argument is cut to 8 bits:
    // 256 would become 0 and show no period selector.
    ActiverListeProfesseurs(static_cast<TVekPanel*>(Hote), static_cast<uint8_t>(Argument));
  }
  void Masquer() override { DesactiverListeProfesseurs(); }
  void Rafraichir(uint8_t) override { RafraichirListeProfesseursAffichee(); }
  void Retailler() override { RetaillerListeProfesseurs(); }
  QWidget* Liste() const override { return ::Liste(); }
  void SauverSelection(TypeTableauIndices& Ensemble) override { SauverSelectionProfesseurs(Ensemble); }
  void RestaurerSelection(const TypeTableauIndices& Ensemble) override { RestaurerSelectionProfesseurs(Ensemble); }
  void ViderListe() override {
    if (TVekSortedStringList* l = ::Liste()) l->ViderSelection();
    // The order is emptied even when the list does not exist, so no old record numbers remain in
    // it.
    ViderEnsemble(OrdreSelectionProfesseurs);
  }
};

}  // namespace

// Does nothing before the form exists, so the form must be created first. The form holds the zone,
// and a second call replaces it.
void InstallerListeProfesseurs() {
  if (FicheListeProfesseurs != nullptr) FicheListeProfesseurs->ZoneListe = std::make_unique<TZoneListeProfesseurs>();
}
