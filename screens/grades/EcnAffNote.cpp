#include "EcnAffNote.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalShell.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <algorithm>

TFicheAffichageNote* FicheAffichageNote = nullptr;

namespace {

bool GrilleOuverte = false;
// The rows of the grade grid; the grid model fills it once it exists.
uint32_t NombreLignesGrille = 0;

constexpr int32_t LargeursPanelNote[4] = {240, 400, 600, 750};

}  // namespace

TFicheAffichageNote::TFicheAffichageNote(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageNote"));
  PanelNote = new TVekPanel(this);
  PanelNote->setObjectName(QStringLiteral("PanelNote"));
  PanelTitre = new TVekPanel(PanelNote);
  PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
  BtnCreer = new QPushButton(Traduire("EcnNotesBtnCreer", QString::fromUtf8("Créer un devoir")), PanelTitre);
  BtnCreer->setObjectName(QStringLiteral("BtnCreer"));
  BtnCreer->setEnabled(false);
  BtnCreer->setFont(PolicePixels(QStringLiteral("Arial"), 11));
  PanelTitre->SetBevelOuter(bvNone);
  PanelTitreNote = new TVekPanel(PanelTitre);
  PanelTitreNote->setObjectName(QStringLiteral("PanelTitreNote"));
  PanelTitreNote->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  PanelTitreNote->SetBevelOuter(bvNone);
  PanelGrilleNote = new TVekPanel(PanelNote);
  PanelGrilleNote->setObjectName(QStringLiteral("PanelGrilleNote"));
  PanelNomEleve = new TVekPanel(PanelGrilleNote);
  PanelNomEleve->setObjectName(QStringLiteral("PanelNomEleve"));
  LabelNomEleve = new QLabel(PanelNomEleve);
  LabelNomEleve->setObjectName(QStringLiteral("LabelNomEleve"));
  LabelNomEleve->setAlignment(Qt::AlignCenter);
}

void TFicheAffichageNote::Disposer() {
  const int w = PanelNote->width(), h = PanelNote->height();
  PanelTitre->setGeometry(5, 0, std::max(0, w - 10), 20);
  BtnCreer->setGeometry(0, 0, 110, 20);
  PanelTitreNote->setGeometry(110, 0, std::max(0, PanelTitre->width() - 110), 20);
  PanelGrilleNote->setGeometry(0, 23, w, std::max(0, h - 23));
  PanelNomEleve->setGeometry(3, 3, 120, 60);
  LabelNomEleve->setGeometry(PanelNomEleve->rect());
}

QString TexteNombreEleves(uint32_t Nombre) {
  if (Nombre == 1) return Traduire("EcnAffNote1Eleve", QString::fromUtf8("1 élève"));
  return QString::number(Nombre) + QLatin1Char(' ') + Traduire("EcnAffNoteEleves", QString::fromUtf8("élèves"));
}

QString TitreGrilleNotes(uint32_t Service, uint8_t Genre, bool SelectionFaite, int32_t ClasseLargeur) {
  if (Service == 0 || TableServices == nullptr) {
    if (SelectionFaite) return Traduire("EcnAffNoteTitreSelectionnezService", QStringLiteral("Sélectionnez un service"));
    switch (Genre) {
      case 1: return Traduire("EcnAffNoteSelectionnerMatiere", QString::fromUtf8("Sélectionnez une matière"));
      case 2: return Traduire("EcnAffNoteSelectionnerProfesseur", QString::fromUtf8("Sélectionnez un professeur"));
      case 3: return Traduire("EcnAffNoteSelectionnerClasse", QString::fromUtf8("Sélectionnez une classe"));
      case 4: return Traduire("EcnAffNoteSelectionnerGroupe", QString::fromUtf8("Sélectionnez un groupe"));
      default: return QString();
    }
  }
  EmpilerPositionServices();
  AllerAEnregistrement(TableServices, Service);
  const TypeService s = *TableServices;
  const bool trouve = StatutTable == StatutTrouve;
  DepilerPositionServices();
  if (!trouve) return QString();
  QString titre;
  const bool court = ClasseLargeur < 4;
  if (s.Groupe != 0 && s.Classe == 0) {
    QString nom;
    bool groupeTrouve = false;
    uint8_t notation = 0;
    if (TableGroupes != nullptr) {
      EmpilerPositionGroupes();
      AllerAEnregistrement(TableGroupes, s.Groupe);
      groupeTrouve = StatutTable == StatutTrouve;
      if (groupeTrouve) {
        nom = TableGroupes->Nom.EnQString();
        notation = TableGroupes->TypeNotation;
      }
      DepilerPositionGroupes();
    }
    // The grades shown follow the group's periods, so does the selector.
    if (groupeTrouve) AdapterPeriodeALaNotation(notation);
    titre = court ? QStringLiteral("Groupe ")
                  : Traduire("EcnAffNoteTitreGroupe", QString::fromUtf8("Notes des élèves du groupe "));
    titre += nom;
  } else {
    QString nom;
    if (TableClasses != nullptr) {
      EmpilerPositionClasses();
      AllerAEnregistrement(TableClasses, s.Classe);
      if (StatutTable == StatutTrouve) nom = TableClasses->Nom.EnQString();
      DepilerPositionClasses();
    }
    titre = court ? QStringLiteral("Classe ")
                  : Traduire("EcnAffNoteTitreClasse", QString::fromUtf8("Notes des élèves de la classe "));
    titre += nom;
  }
  if (Genre == 3) {
    QString prof;
    LibelleProfesseurParId(s.Professeur, false, true, prof);
    titre += QStringLiteral(" (") + prof.trimmed() + QLatin1Char(')');
  }
  return titre;
}

void OuvrirGrilleNotes(TVekPanel* Hote) {
  if (GrilleOuverte || Hote == nullptr) return;
  if (AnnulerLiberationFiche(FicheAffichageNote)) delete FicheAffichageNote;
  FicheAffichageNote = new TFicheAffichageNote;
  GrilleOuverte = true;
  RafraichirGrilleNotes();
  FicheAffichageNote->PanelNote->hide();
  FicheAffichageNote->PanelNote->setParent(Hote);
  AfficherListeServicesSelection(Hote);
  FicheAffichageNote->PanelNote->show();
  RetaillerGrilleNotes();
}

void FermerGrilleNotes() {
  if (!GrilleOuverte) return;
  TFicheAffichageNote* f = FicheAffichageNote;
  GrilleOuverte = false;
  NombreLignesGrille = 0;
  if (f != nullptr) f->PanelNote->hide();
  MasquerListeServicesSelection();
  if (f != nullptr) {
    f->PanelNote->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageNote);
  }
}

void RafraichirGrilleNotes() {
  if (!GrilleOuverte || FicheAffichageNote == nullptr) return;
  const uint8_t genre = ListeRessourceCourante <= 5 ? ListeRessourceCourante : 0;
  const bool selection = DescripteursListesRessources[genre].Selection.Nombre > 0;
  const bool ligne = ServiceCourantSelection != 0 && LigneServiceCourantSelection != 0;
  const uint32_t service = ligne ? ServiceCourantSelection : 0;
  FicheAffichageNote->PanelTitreNote->SetCaption(TitreGrilleNotes(service, genre, selection, ClasseLargeurEcran));
  FicheAffichageNote->LabelNomEleve->setText(TexteNombreEleves(NombreLignesGrille));
  bool creer = false;
  if (service != 0) {
    EmpilerPositionServices();
    AllerAEnregistrement(TableServices, service);
    const uint32_t prof = StatutTable == StatutTrouve ? TableServices->Professeur : 0;
    DepilerPositionServices();
    const bool autorise = ProfesseurCourant <= 1 || prof == ProfesseurCourant;
    const bool periodeOuverte = PeriodeCourante <= 0 || !PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante));
    uint32_t sousServices = 0, rattaches = 0;
    EmpilerPositionServices();
    AllerAEnregistrement(TableServices, service);
    if (StatutTable == StatutTrouve) {
      sousServices = NombreSousServices();
      AllerAEnregistrement(TableServices, service);
      rattaches = NombreServicesRattaches();
    }
    DepilerPositionServices();
    const bool titre = LigneCouranteSelectionPrincipale() && (sousServices > 0 || rattaches > 0);
    creer = autorise && periodeOuverte && !titre;
  }
  FicheAffichageNote->BtnCreer->setEnabled(creer);
}

void RetaillerGrilleNotes() {
  if (!GrilleOuverte || FicheAffichageNote == nullptr) return;
  TVekPanel* panneau = FicheAffichageNote->PanelNote;
  QWidget* hote = panneau->parentWidget();
  if (hote == nullptr) return;
  RetaillerListeServicesSelection();
  // Right of the lists docked in the host beside it: the resource list and the pick list. The
  // resource list's title row spans the client width above the panel and does not count.
  constexpr int Haut = 30;
  int gauche = 0;
  for (QWidget* w : hote->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != panneau && w->isVisibleTo(hote) && w->geometry().bottom() >= Haut)
      gauche = std::max(gauche, w->geometry().right() + 1);
  const int largeur = LargeursPanelNote[std::clamp(ClasseLargeurEcran, 1, 4) - 1];
  panneau->setGeometry(gauche + 10, Haut, largeur, std::max(0, hote->height() - Haut));
  LargeurZoneDroite = largeur + 10;
  FicheAffichageNote->Disposer();
  // The docked resource list takes the width this screen leaves it.
  if (ListeRessourceCourante <= 5 && RetaillerListesRessources[ListeRessourceCourante])
    RetaillerListesRessources[ListeRessourceCourante]();
}
