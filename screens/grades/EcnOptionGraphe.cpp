/*
 * Lets the user choose which subject equivalences the class graphs or the averages table show, and
 * in which order. TableMatieresGraphe is the working copy behind the dialog: it is filled from the
 * current view and the level's links, and each move in the two lists changes its rows. Every
 * changed row is written at once to the view's records and to its link, then the table is sorted
 * and the views are redrawn. There is therefore nothing to confirm or undo on closing.
 * VueResultatGroupeClasse decides throughout whether graphs or table are meant.
 */
#include "EcnOptionGraphe.h"

#include "AjustementTexte.h"

#include "EcnAffResultatClasseGraphique.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "KalAffResultat.h"
#include "KalAffResultatClasseGraphique.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalMetaMatiere.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

std::vector<TypeMatiereGraphe> TableMatieresGraphe;
TFicheOptionGraphe* FicheOptionGraphe = nullptr;

namespace {

// Shown rows come first, then the lower Ordre. The sort is stable, so rows with equal orders, such
// as hidden ones all set to 0, keep their relative places.
void Trier() {
  std::stable_sort(TableMatieresGraphe.begin(), TableMatieresGraphe.end(),
                   [](const TypeMatiereGraphe& a, const TypeMatiereGraphe& b) {
                     if (a.Affichee != b.Affichee) return a.Affichee > b.Affichee;
                     return a.Ordre < b.Ordre;
                   });
}

// Opened from the averages table (view 1) rather than from the graphs.
bool ModeTableau() { return VueResultatGroupeClasse != 2; }

// Returns a pointer into the vector, or null when the equivalence has no row. After Trier the same
// pointer may designate another row, so callers finish with it before sorting.
TypeMatiereGraphe* Ligne(uint32_t Equivalence) {
  auto i = std::find_if(TableMatieresGraphe.begin(), TableMatieresGraphe.end(),
                        [Equivalence](const TypeMatiereGraphe& m) { return m.Equivalence == Equivalence; });
  return i != TableMatieresGraphe.end() ? &*i : nullptr;
}

// A changed row into the views' records and into its link.
void Ecrire(const TypeMatiereGraphe& m) {
  if (ModeTableau()) {
    // The column calls must work on the averages table's results; the guard holds that context
    // until the return, which covers the link update too.
    GardeContexteResultats garde(ContexteTableauMoyennes());
    FixerColonnesEquivalence(m.Equivalence, m.Affichee, m.Ordre);
    FixerEquivalenceNiveau(m.Equivalence, m.Niveau, m.Affichee != 0, m.Ordre);
    return;
  }
  // An equivalence may occur in several records, so both loops go to the end instead of stopping
  // at the first match.
  for (TypeGrapheMatiere& g : TableGrapheMatieres)
    if (g.Equivalence == m.Equivalence) {
      g.Affichee = m.Affichee;
      g.Ordre = m.Ordre;
    }
  for (TypeGrapheEvolution& g : TableGrapheEvolution)
    if (g.Equivalence == m.Equivalence) {
      g.Affichee = m.Affichee;
      g.Ordre = m.Ordre;
    }
  FixerEquivalenceNiveau(m.Equivalence, m.Niveau, m.Affichee != 0, m.Ordre);
}

// The rows after Element in the list.
std::vector<uint32_t> Suivantes(uint32_t Element, const std::vector<uint32_t>& Liste) {
  // An element that is not in the list has no followers, so the callers then shift nothing.
  auto i = std::find(Liste.begin(), Liste.end(), Element);
  return i == Liste.end() ? std::vector<uint32_t>{} : std::vector<uint32_t>(i + 1, Liste.end());
}

// Adds De to the order, it does not set it, and writes the row out. An unknown equivalence is
// ignored.
void Augmenter(uint32_t Equivalence, int32_t De) {
  if (TypeMatiereGraphe* m = Ligne(Equivalence)) {
    m->Ordre += De;
    Ecrire(*m);
  }
}

// The views shown again after a change.
void RafraichirVues() {
  if (ModeTableau()) {
    RafraichirTableauMoyennes();
    return;
  }
  RafraichirObjetsGraphes();
  AfficherGraphesClasse();
}

std::vector<uint32_t> Elements(const TypeTableauIndices& t) {
  std::vector<uint32_t> v;
  // TypeTableauIndices counts from 1 to Nombre inclusive.
  for (uint32_t i = 1; i <= t.Nombre; ++i) v.push_back(t[i]);
  return v;
}

}  // namespace

// The current view only supplies the equivalences and their starting sequence; whether each is
// shown, and its order, come from the level's links. That sequence still matters, since the stable
// sort at the end keeps it between rows of equal order.
void RemplirTableMatieresGraphe(uint32_t Niveau) {
  TableMatieresGraphe.clear();
  std::vector<uint32_t> equivalences;
  if (ModeTableau()) {
    GardeContexteResultats garde(ContexteTableauMoyennes());
    equivalences = EquivalencesColonnesResultats();
  } else {
    // Pointers are sorted so that the graphs' own records stay where they are.
    std::vector<const TypeGrapheMatiere*> v;
    for (const TypeGrapheMatiere& g : TableGrapheMatieres) v.push_back(&g);
    std::stable_sort(v.begin(), v.end(), [](const TypeGrapheMatiere* a, const TypeGrapheMatiere* b) {
      if (a->Affichee != b->Affichee) return a->Affichee > b->Affichee;
      return a->Ordre < b->Ordre;
    });
    for (const TypeGrapheMatiere* g : v) equivalences.push_back(g->Equivalence);
  }
  for (uint32_t e : equivalences) {
    // Drops the null equivalence and repeats, which keeps one row per equivalence; Ligne and the
    // dialog's lists rely on that.
    if (e == 0 || Ligne(e) != nullptr) continue;
    TypeMatiereGraphe m;
    m.Equivalence = e;
    m.Niveau = Niveau;
    m.Affichee = EquivalenceVisibleNiveau(e, Niveau) ? 1 : 0;
    m.Ordre = OrdreEquivalenceNiveau(e, Niveau);
    TableMatieresGraphe.push_back(m);
  }
  Trier();
}

// Shown rows are numbered on from Derniere: if its order is 4, three passed equivalences get 5, 6
// and 7. With no Derniere, or one without a row, numbering starts at 1. Hidden rows all get 0.
void PasserMatieresGraphe(const std::vector<uint32_t>& Equivalences, bool VersAffichees, uint32_t Derniere) {
  int32_t n = 0;
  if (VersAffichees && Derniere != 0)
    if (const TypeMatiereGraphe* d = Ligne(Derniere)) n = d->Ordre;
  int32_t i = 0;
  for (uint32_t e : Equivalences) {
    TypeMatiereGraphe* m = Ligne(e);
    // An equivalence without a row uses up no number, because i advances only after this test.
    if (m == nullptr) continue;
    m->Affichee = VersAffichees ? 1 : 0;
    m->Ordre = VersAffichees ? n + i + 1 : 0;
    ++i;
    Ecrire(*m);
  }
  Trier();
}

// Premiere keeps its order and everything below it is pushed down. With A=1, B=2, C=3 and B moved
// up, a is 2: A gains 3 and becomes 4, C gains 4 and becomes 7, giving B, A, C. The gaps do no
// harm, as only the comparison of orders counts.
void MonterMatiereGraphe(uint32_t Premiere, uint32_t Seconde, const std::vector<uint32_t>& Affichees) {
  const TypeMatiereGraphe* m = Ligne(Premiere);
  const TypeMatiereGraphe* p = Ligne(Seconde);
  if (m == nullptr || p == nullptr) return;
  const int32_t a = m->Ordre;
  // If Seconde is not below a in value, as when both orders are equal, 1 is enough to put it after
  // Premiere, and 2 keeps the rest behind it.
  const bool dessous = p->Ordre < a;
  Augmenter(Seconde, dessous ? a + 1 : 1);
  for (uint32_t e : Suivantes(Seconde, Affichees)) Augmenter(e, dessous ? a + 2 : 2);
  Trier();
}

void DescendreMatiereGraphe(uint32_t Premiere, uint32_t Seconde, const std::vector<uint32_t>& Affichees) {
  TypeMatiereGraphe* p = Ligne(Premiere);
  TypeMatiereGraphe* m = Ligne(Seconde);
  if (m == nullptr || p == nullptr) return;
  const int32_t a = p->Ordre, b = m->Ordre;
  if (a < b) {
    p->Ordre = b;
    m->Ordre = a;
    Ecrire(*p);
    Ecrire(*m);
  } else {
    // Seconde goes just after Premiere and the rest make room. With A=1, B=2, C=3 and A moved
    // down, Premiere is B and a is 2: A becomes 3 and C becomes 4. Only Seconde and its followers
    // are written, since Premiere is unchanged.
    m->Ordre = a + 1;
    Ecrire(*m);
    for (uint32_t e : Suivantes(Seconde, Affichees)) Augmenter(e, 1);
  }
  Trier();
}

TFicheOptionGraphe::TFicheOptionGraphe(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheOptionGraphe"));
  const bool graphes = VueResultatGroupeClasse == 2;
  setWindowTitle(graphes ? Traduire("EcnOptionGrapheTitreFichePourGraphique", "Paramètres des graphiques")
                         : Traduire("EcnOptionGrapheTitreFichePourTableau", "Paramètres des moyennes"));
  setFixedSize(412, graphes ? 461 : 360);
  GroupBoxSelection = new QGroupBox(QLatin1Char(' ') + Traduire("EcnOptionGrapheGroupSelection", "Sélection des matières") +
                                        QLatin1Char(' '),
                                    this);
  GroupBoxSelection->setObjectName(QStringLiteral("GroupBoxSelection"));
  GroupBoxSelection->setGeometry(8, 8, 396, 280);
  TitreDisponibles = new QLabel(Traduire("EcnOptionGrapheDisponibles", "Disponibles"), GroupBoxSelection);
  TitreAffichees = new QLabel(Traduire("EcnOptionGrapheAffichés", "Affichées"), GroupBoxSelection);
  for (QLabel* l : {TitreDisponibles, TitreAffichees}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
  }
  TitreDisponibles->setGeometry(8, 18, 150, 16);
  TitreAffichees->setGeometry(238, 18, 150, 16);
  SelectionMatiere = new TVekSelection(GroupBoxSelection);
  SelectionMatiere->setObjectName(QStringLiteral("SelectionMatiere"));
  SelectionMatiere->setGeometry(8, 36, 380, 236);
  SelectionMatiere->SetPanelUpDownVisible(true);
  SelectionMatiere->SetBtnAjouterCaption(QStringLiteral(">>"));
  SelectionMatiere->SetBtnTousCaption(Traduire("EcnOptionToutes", "Toutes >"));
  SelectionMatiere->SetBtnAucunCaption(Traduire("EcnOptionAucune", "< Aucune"));
  // Gives a list a single column that draws its own cells. The drawing function outlives this
  // constructor and keeps a reference to Elements, which is valid because the array belongs to the
  // same TVekSelection as the list.
  auto colonnes = [this](TVekStringList* Liste, const TypeTableauIndices& Elements) {
    TProcedureDessin dessin = [Liste, &Elements](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
      // Turns a grid row into an index from 1: without fixed rows, row 0 is element 1. Rows beyond
      // the last element are left undrawn.
      const int32_t i = ARow - Liste->FixedRows() + 1;
      if (i < 1 || static_cast<uint32_t>(i) > Elements.Nombre || TableMetaMatieres == nullptr) return;
      // Drawing can happen at any time, so the position in the equivalence table is saved here and
      // restored on leaving.
      GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
      AllerAEnregistrement(TableMetaMatieres, Elements[static_cast<uint32_t>(i)]);
      if (StatutTable != StatutTrouve) return;
      const TCouleur couleur = TableMetaMatieres->Couleur;
      const QString nom = TableMetaMatieres->Nom.EnQString();
      if (L->Canvas() == nullptr) return;
      QPainter& p = *L->Canvas();
      // The colour square is 4 pixels less than the row height: a row of 20 gives a square of 16,
      // and the name starts 22 pixels from the left edge.
      const int c = std::max(0, R.height() - 4);
      p.save();
      p.fillRect(R, QColor(Qt::white));
      p.fillRect(QRect(R.left() + 2, R.top() + 2, c, c), CouleurQt(couleur));
      QFont f = L->font();
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::black);
      EcrireTexteAligne(p, R.adjusted(c + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, nom);
      p.restore();
      (void)Etat;
    };
    Liste->ViderColonnes();
    Liste->AjouterColonne(QStringLiteral("1"), 50, {}, {}, dessin, {}, QString());
    Liste->ReconstruireColonnes();
    Liste->SetFixedRows(0);
  };
  colonnes(SelectionMatiere->ListeOrigine, SelectionMatiere->ElementsOrigine);
  colonnes(SelectionMatiere->ListeDestination, SelectionMatiere->ElementsDestination);
  SelectionMatiere->SurPassageVersDestination = [this](TVekSelection* s, TypeTableauIndices& Passes) {
    const std::vector<uint32_t> passes = Elements(Passes);
    std::vector<uint32_t> avant = Elements(s->ElementsDestination);
    // The passed elements may already be in the destination list. They are removed so that the
    // last one left is the one shown last before the move, after which numbering goes on.
    avant.erase(std::remove_if(avant.begin(), avant.end(),
                               [&passes](uint32_t e) { return std::find(passes.begin(), passes.end(), e) != passes.end(); }),
                avant.end());
    PasserMatieresGraphe(passes, true, avant.empty() ? 0 : avant.back());
    RafraichirVues();
  };
  SelectionMatiere->SurPassageVersOrigine = [](TVekSelection*, TypeTableauIndices& Passes) {
    PasserMatieresGraphe(Elements(Passes), false, 0);
    RafraichirVues();
  };
  SelectionMatiere->OnClicUp = [](TVekSelection* s, uint32_t Premier, uint32_t Second) {
    // The list is read at the time of the click, because the move needs the rows that now follow
    // Second.
    MonterMatiereGraphe(Premier, Second, Elements(s->ElementsDestination));
    RafraichirVues();
  };
  SelectionMatiere->OnClicDown = [](TVekSelection* s, uint32_t Premier, uint32_t Second) {
    DescendreMatiereGraphe(Premier, Second, Elements(s->ElementsDestination));
    RafraichirVues();
  };

  GroupOptions = new QGroupBox(QLatin1Char(' ') + Traduire("EcnOptionGrapheOptions", "Options") + QLatin1Char(' '), this);
  GroupOptions->setObjectName(QStringLiteral("GroupOptions"));
  GroupOptions->setGeometry(8, 296, 396, 110);
  auto* l = new QVBoxLayout(GroupOptions);
  CheckBoxMoyenneClasse = new QCheckBox(
      Traduire("EcnOptionGrapheCheckBoxMoyenneClasseCaption", "Afficher la moyenne de la classe par matière"), GroupOptions);
  CheckBoxRepartition =
      new QCheckBox(Traduire("EcnOptionGrapheCheckBoxRepartitionCaption", "Afficher la répartition des notes"), GroupOptions);
  CheckBoxMoyenneNiveau = new QCheckBox(
      Traduire("EcnOptionGrapheCheckBoxMoyenneNiveauCaption", "Afficher la moyenne du niveau de la matière d'équivalence"),
      GroupOptions);
  CheckBoxMoyenneClasse->setObjectName(QStringLiteral("CheckBoxMoyenneClasse"));
  CheckBoxRepartition->setObjectName(QStringLiteral("CheckBoxRepartition"));
  CheckBoxMoyenneNiveau->setObjectName(QStringLiteral("CheckBoxMoyenneNiveau"));
  for (QCheckBox* c : {CheckBoxMoyenneClasse, CheckBoxRepartition, CheckBoxMoyenneNiveau}) {
    l->addWidget(c);
    // Uses clicked, which setChecked does not emit, so setting the boxes below triggers no redraw.
    QObject::connect(c, &QCheckBox::clicked, this, [this, c] { CheckBoxClick(c); });
  }
  BtnFermer = new QPushButton(Traduire("EcnOptionGraphiqueBtnFermer", "Fermer"), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->setGeometry(166, graphes ? 420 : 300, 80, 25);
  BtnFermer->setDefault(true);
  QObject::connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

  if (!graphes) {
    GroupOptions->hide();
  } else {
    // With a current teacher the level average is switched off in the shared option itself, not
    // just hidden, so the graphs do not keep a value the user can no longer change.
    if (ProfesseurCourant != 0) AvecMoyenneNiveau = 0;
    CheckBoxMoyenneNiveau->setVisible(ProfesseurCourant == 0);
    bool eleves = false;
    // The class average box is offered only when at least one pupil is selected; null entries do
    // not count.
    for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i) eleves = eleves || SelectionOrdonneeEleves[i] != 0;
    CheckBoxMoyenneClasse->setVisible(eleves);
    CheckBoxMoyenneClasse->setChecked(AvecMoyenneClasse != 0);
    CheckBoxRepartition->setChecked(AvecRepartition != 0);
    CheckBoxMoyenneNiveau->setChecked(AvecMoyenneNiveau != 0);
  }
  Remplir();
}

// Only a class selection gives a level. For the group list, or when the selected classes give 0,
// level 1 is used, and later changes are then saved in that level's links.
void TFicheOptionGraphe::Remplir() {
  const uint8_t genre = ListeRessourceCourante == 4 ? 4 : 3;
  FNiveau = genre == 3 ? NiveauDesClassesSelectionnees(DescripteursListesRessources[3].Selection) : 0;
  if (FNiveau == 0) FNiveau = 1;
  RemplirTableMatieresGraphe(FNiveau);
  // The table is already sorted, so each list receives its elements in display order.
  for (const TypeMatiereGraphe& m : TableMatieresGraphe) SelectionMatiere->AjouterElement(m.Equivalence, m.Affichee != 0);
  SelectionMatiere->Actualiser();
}

void TFicheOptionGraphe::CheckBoxClick(QCheckBox* Sender) {
  // Any box other than the first two is taken to be the level average; a new box needs its own
  // case here.
  uint8_t* option = Sender == CheckBoxMoyenneClasse ? &AvecMoyenneClasse
                    : Sender == CheckBoxRepartition ? &AvecRepartition
                                                    : &AvecMoyenneNiveau;
  *option = Sender->isChecked() ? 1 : 0;
  RafraichirObjetsGraphes();
  AfficherGraphesClasse();
}

void OuvrirOptionsGraphe() {
  // A dialog from an earlier opening may still await its deferred release; it is removed first if
  // that can be cancelled.
  if (FicheOptionGraphe != nullptr && AnnulerLiberationFiche(FicheOptionGraphe)) {
    delete FicheOptionGraphe;
    FicheOptionGraphe = nullptr;
  }
  FicheOptionGraphe = new TFicheOptionGraphe;
  // Blocks until the dialog is closed; the form is released only afterwards.
  FicheOptionGraphe->exec();
  LibererFicheDifferee(FicheOptionGraphe, &FicheOptionGraphe);
}
