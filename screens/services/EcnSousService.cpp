/*
 * Creates sub-services for a selection of services, and edits the sub-subject names and
 * coefficients they use. The names found in the selection's subjects are gathered in a temporary
 * table, SousMatieresSelection, which feeds the upper list and is rebuilt after a name is stored.
 * The lower list holds positions in index 7 of the services table, computed again after each
 * creation. Functions outside the dialog class do the data work, while the dialog handles entry,
 * selection and repainting. FormShow must follow the constructor, since it gives both lists their
 * row counts.
 */
#include "EcnSousService.h"

#include "AjustementTexte.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "Interaction.h"
#include "KalDevoir.h"
#include "KalFichier.h"
#include "KalMatiere.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalSousMatiere.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cstring>

// Temporary table whose record buffer serves both as the current record and as the search key.
// Moving or searching overwrites it, so a name needed later must be copied out first. The dialog's
// destructor frees it.
TypeSousMatiereSelection* SousMatieresSelection = nullptr;
TFicheSousService* FicheSousService = nullptr;

namespace {

// Equals 25344, below the 32767 limit of int16_t, so the cast back to a signed coefficient in
// EditerCoefficient keeps the value.
constexpr uint16_t CoefficientMaximum = 99 * 256;

// Saves the positions of the three tables for one scope; the members are destroyed in reverse
// order, so the sub-subjects are restored first and the services last.
struct GardeTablesSousService {
  GardePosition Services{EmpilerPositionServices, DepilerPositionServices};
  GardePosition Matieres{EmpilerPositionMatieres, DepilerPositionMatieres};
  GardePosition SousMatieres{EmpilerPositionSousMatieres, DepilerPositionSousMatieres};
};

// The subject of a service record, 0 when it is missing.
uint32_t MatiereDe(uint32_t Service) {
  if (TableServices == nullptr) return 0;
  AllerAEnregistrement(TableServices, Service);
  return StatutTable == StatutTrouve ? TableServices->Matiere : 0;
}

void MatieresDe(const TypeTableauIndices& Services, TypeTableauIndices& Matieres) {
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t i = 1; i <= Services.Nombre; ++i)
    if (const uint32_t m = MatiereDe(Services[i]); m != 0) AjouterElement(m, Matieres);
}

// Called on each sub-subject of the walk, with TableSousMatieres on the record to copy. The name
// is entered as common to the whole selection; MarquerSousMatieresCommunes lowers that mark
// afterwards where it does not hold.
bool AjouterNomSelection(void*) {
  std::memset(static_cast<void*>(SousMatieresSelection), 0, sizeof(TypeSousMatiereSelection));
  SousMatieresSelection->Nom = TableSousMatieres->Libelle;
  SousMatieresSelection->Commune = 1;
  // A name already listed is refused by the unique index.
  AjouterEnregistrement(SousMatieresSelection);
  return false;
}

// The subject has a sub-subject of exactly that label.
bool MatiereALaSousMatiere(uint32_t Matiere, const QString& Nom) {
  TypeTableauIndices une, nommees;
  InitialiserEnsemble(une);
  InitialiserEnsemble(nommees);
  AjouterElement(Matiere, une);
  SousMatieresNommees(une, Nom, nommees);
  const bool oui = nommees.Nombre > 0;
  LibererEnsemble(une);
  LibererEnsemble(nommees);
  return oui;
}

// Marks an entry in progress for its scope, so that Escape ends only the entry.
class GardeSaisie {
 public:
  explicit GardeSaisie(bool& Drapeau) : Drapeau(Drapeau) { Drapeau = true; }
  // Clears the flag however the scope is left. Copying is forbidden because the copy's destructor
  // would clear it while the entry was still open.
  ~GardeSaisie() { Drapeau = false; }
  GardeSaisie(const GardeSaisie&) = delete;
  GardeSaisie& operator=(const GardeSaisie&) = delete;

 private:
  bool& Drapeau;
};

// Keeps a sub-service that lacks a class or a group and passes over one that has both. What it
// stores is a position in index 7, not a record number, so readers must use AllerAPosition with
// that same index, and the set has to be recomputed once services are added or removed.
bool NoterSousService(void* Donnees) {
  const TypeService& s = *TableServices;
  if (s.Classe == 0 || s.Groupe == 0)
    AjouterElement(PositionDansIndex(TableServices, 7), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

}  // namespace

void DetruireSousMatieresSelection() {
  if (SousMatieresSelection != nullptr) DetruireTable(SousMatieresSelection);
  SousMatieresSelection = nullptr;
}

// Rebuilds the temporary table from nothing: the old one is destroyed, the unique name index is
// defined before the first insertion so that it can refuse duplicates, and the common marks are
// computed once the names are in.
void RemplirSousMatieresSelection(const TypeTableauIndices& Services) {
  DetruireSousMatieresSelection();
  CreerTable(SousMatieresSelection, 0, 1);
  TypeSousMatiereSelection* t = SousMatieresSelection;
  DefinirIndex(t, 1, 1, true);
  DefinirCle(t, 1, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  // Without the source tables the list is left empty but exists, so counting and searching still
  // work on it.
  if (TableServices == nullptr || TableMatieres == nullptr || TableSousMatieres == nullptr) return;
  {
    GardeTablesSousService garde;
    for (uint32_t i = 1; i <= Services.Nombre; ++i) {
      const uint32_t m = MatiereDe(Services[i]);
      if (m == 0) continue;
      // ParcourirSousMatieres receives no subject, so the subject has to be the current record
      // before the walk starts.
      AllerAEnregistrement(TableMatieres, m);
      if (StatutTable == StatutTrouve) ParcourirSousMatieres(AjouterNomSelection, nullptr);
    }
  }
  MarquerSousMatieresCommunes(Services);
}

// A name is common when the subject of every selected service has it. If subject A has "Oral" and
// "Ecrit" and subject B has just "Oral", then "Oral" keeps 1 and "Ecrit" gets 0, which the list
// paints in silver. The search for a name stops at the first subject without it.
void MarquerSousMatieresCommunes(const TypeTableauIndices& Services) {
  if (SousMatieresSelection == nullptr) return;
  GardeTablesSousService garde;
  const uint32_t n = NombreEnregistrements(SousMatieresSelection);
  // Goes by record number and not by name order, so the records can be modified during the loop.
  for (uint32_t r = 1; r <= n; ++r) {
    AllerAEnregistrement(SousMatieresSelection, r);
    if (StatutTable != StatutTrouve) continue;
    const QString nom = SousMatieresSelection->Nom.EnQString();
    uint8_t commune = 1;
    for (uint32_t i = 1; i <= Services.Nombre && commune == 1; ++i)
      commune = MatiereALaSousMatiere(MatiereDe(Services[i]), nom) ? 1 : 0;
    // The record is reached again before writing, because the lookups in between use the same
    // global StatutTable.
    AllerAEnregistrement(SousMatieresSelection, r);
    if (StatutTable == StatutTrouve && SousMatieresSelection->Commune != commune) {
      SousMatieresSelection->Commune = commune;
      ModifierEnregistrement(SousMatieresSelection);
    }
  }
}

uint32_t NombreSousMatieresSelection() {
  return SousMatieresSelection == nullptr ? 0 : NombreEnregistrements(SousMatieresSelection);
}

// Positions count from 1 in name order, like the data rows. On success the record is loaded in
// SousMatieresSelection, where callers read it at once; no guard restores the earlier one.
bool AllerSousMatiereSelection(uint32_t Position) {
  if (Position == 0 || Position > NombreSousMatieresSelection()) return false;
  AllerAPosition(SousMatieresSelection, 1, Position);
  return StatutTable > 0;
}

// Clears the record buffer and writes the wanted name into it as the key, so the record that was
// current is lost even when the search fails. Returns 0 if the name is not listed.
uint32_t PositionSousMatiereSelection(const QString& Nom) {
  if (SousMatieresSelection == nullptr) return 0;
  std::memset(static_cast<void*>(SousMatieresSelection), 0, sizeof(TypeSousMatiereSelection));
  SousMatieresSelection->Nom.Affecter(Nom);
  ChercherCle(SousMatieresSelection, 1);
  return StatutTable == StatutTrouve ? PositionDansIndex(SousMatieresSelection, 1) : 0;
}

bool EnregistrerSousMatiereSelection(bool Creation, const QString& Ancien, const QString& Nom,
                                     const TypeTableauIndices& Services) {
  TypeTableauIndices matieres;
  InitialiserEnsemble(matieres);
  MatieresDe(Services, matieres);
  bool fait = false;
  if (Creation) {
    fait = CreerSousMatiereMatieres(matieres, Nom);
  } else {
    // Changing "oral" to "Oral" finds the name itself, but the comparison ignoring case shows it
    // is the same entry, so it is allowed. Changing "Oral" to "Ecrit" when "Ecrit" is listed is
    // refused before a subject is touched.
    const bool pris = PositionSousMatiereSelection(Nom) != 0 && QString::compare(Nom, Ancien, Qt::CaseInsensitive) != 0;
    fait = !pris && RenommerSousMatiereMatieres(matieres, Ancien, Nom);
  }
  LibererEnsemble(matieres);
  if (!fait) {
    AfficherMessage(true, Traduire("EcnSousServiceNomDejaDansListe", "Ce nom est déjà dans la liste"), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    return false;
  }
  // One change can affect several subjects and the common marks, so the table is rebuilt whole.
  // Positions obtained before this call no longer hold.
  RemplirSousMatieresSelection(Services);
  return true;
}

// Works in three stages: a pass that only counts and checks, the questions to the user, then the
// creation. A refusal therefore leaves before anything is written. True means the creation stage
// was run, even if some services or names were skipped in it.
bool CreerSousServicesSelection(const QStringList& Noms, const TypeTableauIndices& Services) {
  if (Noms.isEmpty() || Services.Nombre == 0 || TableServices == nullptr) return false;
  uint32_t n = 0;
  bool verrouille = false;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    for (uint32_t i = 1; i <= Services.Nombre; ++i) {
      AllerAEnregistrement(TableServices, Services[i]);
      if (StatutTable != StatutTrouve) continue;
      const uint32_t devoirs = NombreDevoirsDuService(false, false, nullptr);
      // The largest count is enough, since it is only compared with 0: services with 0, 3 and 1
      // assignments give 3, and the question is asked.
      n = std::max(n, devoirs);
      // A locked service blocks the creation only if it has assignments; without them there is
      // nothing to move.
      verrouille = verrouille || (devoirs > 0 && !ServiceModifiable(Services[i]));
    }
  }
  // Closed periods stay final: their assignments cannot move to a sub-service.
  if (verrouille) {
    AfficherMessage(true,
                    Traduire("EcnSousServicePeriodeCloturee",
                          "Un service de la sélection contient au moins un devoir noté dans une période cloturée : "
                          "ses devoirs ne peuvent plus être affectés à un sous-service.") +
                        QStringLiteral("\r\n") + Traduire("EcnSousServiceCreationImpossible", "Création impossible !!"),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  bool conserver = false;
  if (n > 0) {
    const int32_t r = AfficherMessage(
        true,
        Traduire("EcnSousServiceAttentionServiceAvecDevoir",
              "Attention : des devoirs ont déjà été crées pour certains services de la sélection. ") +
            QStringLiteral("\r\n") + Traduire("EcnSousServiceVoulezVousAffecter", "Voulez-vous les affecter à leur sous-service ? "),
        QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon}));
    // An answer other than yes or no cancels the creation. Yes leaves conserver false; no followed
    // by yes to the second question sets it; no twice ends without creating.
    if (r != mrYes && r != mrNo) return false;
    if (r == mrNo) {
      if (AfficherMessage(true,
                          Traduire("EcnSousServiceVoulezVousAutre", "Voulez-vous créer un autre sous-service pour affecter les devoirs ? "),
                          QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) != mrYes) {
        // Both ways of keeping the assignments refused: say so.
        AfficherMessage(true,
                        Traduire("EcnSousServiceDevoirsSansSousService",
                              "Les devoirs déjà créés doivent être affectés à un sous-service : ni le nouveau, ni un "
                              "autre n'a été choisi.") +
                            QStringLiteral("\r\n") + Traduire("EcnSousServiceCreationImpossible", "Création impossible !!"),
                        QString(), GenreAlerte, Boutons({BoutonOK}));
        return false;
      }
      conserver = true;
    }
  }
  GardeTablesSousService garde;
  // Each name is tried on each service, so two names and three services give up to six
  // sub-services.
  for (const QString& nom : Noms) {
    for (uint32_t i = 1; i <= Services.Nombre; ++i) {
      const uint32_t m = MatiereDe(Services[i]);
      if (m == 0) continue;
      AllerAEnregistrement(TableMatieres, m);
      if (StatutTable != StatutTrouve) continue;
      // The sub-subject is looked up under the current subject, hence the move just before. A name
      // listed in silver can thus be used for a service whose subject did not have it yet.
      const uint32_t sm = ChercherOuAjouterSousMatiere(nom);
      if (sm != 0) AjouterSousService(Services[i], sm, static_cast<int16_t>(CoefficientUn), conserver, true);
    }
  }
  return true;
}

// Replaces the former content of Positions. Services that can no longer be found are skipped, so
// the set may be empty.
void SousServicesExistants(const TypeTableauIndices& Services, TypeTableauIndices& Positions) {
  ViderEnsemble(Positions);
  if (TableServices == nullptr) return;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t i = 1; i <= Services.Nombre; ++i) {
    AllerAEnregistrement(TableServices, Services[i]);
    if (StatutTable == StatutTrouve) ParcourirSousServices(NoterSousService, &Positions);
  }
}

// False covers both a service that may not be modified and one that is missing; in either case
// nothing is written.
bool ChangerCoefficientSousService(uint32_t SousService, int16_t Coefficient) {
  if (!ServiceModifiable(SousService)) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, SousService);
  if (StatutTable != StatutTrouve) return false;
  // ChangerCoefficientService takes an address and works on the current service, so it is given a
  // local copy after the move.
  int16_t c = Coefficient;
  ChangerCoefficientService(&c);
  return true;
}

// ---- The dialog ----

TFicheSousService::TFicheSousService(const TypeTableauIndices& Services, QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheSousService"));
  setWindowTitle(Traduire("EcnSousServiceTitre", "Créer un sous-service de la sélection"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(368, 415);
  InitialiserEnsemble(FServices);
  InitialiserEnsemble(FSousServices);
  // The dialog keeps its own copy, so later use does not depend on the set passed by the caller.
  // The target is initialised first.
  CopierEnsemble(Services, FServices);

  auto* creation = new QGroupBox(Traduire("EcnSousServiceCreation", " Création d'un sous-service de notation pour la sélection "), this);
  QFont gras = creation->font();
  gras.setBold(true);
  creation->setFont(gras);
  creation->setGeometry(8, 4, 352, 250);
  auto* l1 = new QLabel(Traduire("EcnSousServiceMatierePrincipale", "Matière principale : "), creation);
  l1->setGeometry(10, 26, 150, 20);
  auto* l2 = new QLabel(Traduire("EcnSousServiceSousMatieres", "Sous-matières : "), creation);
  l2->setGeometry(10, 52, 150, 20);
  PanelMatierePrincipale = new TVekPanel(creation);
  PanelMatierePrincipale->setObjectName(QStringLiteral("PanelMatierePrincipale"));
  PanelMatierePrincipale->SetColor(clTeal);
  {
    QPalette pm = PanelMatierePrincipale->palette();
    pm.setColor(QPalette::WindowText, CouleurQt(clSilver));
    PanelMatierePrincipale->setPalette(pm);
    PanelMatierePrincipale->setFont(gras);
  }
  PanelMatierePrincipale->setGeometry(162, 24, 180, 20);
  ListeSousMatiere = new TVekSortedStringList(creation);
  ListeSousMatiere->setObjectName(QStringLiteral("ListeSousMatiere"));
  ListeSousMatiere->SetNombreTris(0);
  ListeSousMatiere->setGeometry(162, 50, 180, 151);
  TVekStringList* lm = ListeSousMatiere->Liste();
  lm->SetFixedCols(0);
  lm->SetDefaultRowHeight(20);
  lm->SetVekOptions(AvecCreation | AvecModification);
  lm->SetFixedRows(1);
  ListeSousMatiere->AjouterColonne(
      QStringLiteral("1"), 176, nullptr,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        if (L->OperationEnCours() != OperationCreation)
          DessinerCreationColonne(L, R, Traduire("KalSousServiceNouveau", "Nouveau"));
      },
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        if (!AllerSousMatiereSelection(static_cast<uint32_t>(ARow - L->FixedRows() + 1))) return;
        // Silver marks a name that some subject of the selection lacks; it can still be selected.
        DessinerTexteCellule(L, R, Etat, SousMatieresSelection->Nom.EnQString(), Qt::AlignLeft,
                             SousMatieresSelection->Commune != 0 ? clBlack : clSilver);
      },
      [this](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
        EditerNom(L, ACol, ARow, Pas, Continuer);
      },
      QString());
  lm->ReconstruireColonnes();
  ListeSousMatiere->SurSelection = [this](TVekSortedStringList*) { MettreAJourBoutonCreerSousService(); };
  ListeSousMatiere->SurAccederInfoFantome = [](TVekSortedStringList* L, int, int) {
    if (L->NombreLignesSelectionnees() == 0 || !AllerSousMatiereSelection(L->LigneSelectionnee(1))) return QString();
    return SousMatieresSelection->Nom.EnQString();
  };
  BtnCreer = new QPushButton(Traduire("EcnSousMatiereCreerUnSousService", "Créer le sous-service"), creation);
  BtnCreer->setObjectName(QStringLiteral("BtnCreer"));
  MarquerBoutonValidation(BtnCreer);
  BtnCreer->setGeometry(162, 210, 180, 25);
  BtnCreer->setStyleSheet(QStringLiteral("QPushButton { background-color: #80FFFF; color: blue; font-weight: bold; }"));
  connect(BtnCreer, &QPushButton::clicked, this, [this] { BtnCreerClick(); });

  auto* existants = new QGroupBox(Traduire("EcnSousServiceExistants", " Sous-services existants "), this);
  existants->setGeometry(8, 260, 352, 120);
  ListeSousService = new TVekSortedStringList(existants);
  ListeSousService->setObjectName(QStringLiteral("ListeSousService"));
  ListeSousService->SetNombreTris(0);
  ListeSousService->setGeometry(3, 14, 345, 102);
  TVekStringList* ls = ListeSousService->Liste();
  ls->SetFixedCols(0);
  // There is no title row here, so row 0 is the first sub-service, whereas the upper list starts
  // its data at row 1.
  ls->SetFixedRows(0);
  ls->SetDefaultRowHeight(20);
  ls->SetVekOptions(AvecModification);
  // Moves TableServices to the sub-service of a row without restoring it; the column painters open
  // a guard before calling it. They hold copies of this lambda, since they run after the
  // constructor has returned, and it reads FSousServices as it stands at that time. Row -1 becomes
  // 0 and is refused.
  auto sousService = [this](int32_t ARow) {
    const uint32_t i = static_cast<uint32_t>(ARow + 1);
    if (i < 1 || i > FSousServices.Nombre) return false;
    AllerAPosition(TableServices, 7, FSousServices[i]);
    return StatutTable > 0;
  };
  ListeSousService->AjouterColonne(
      QStringLiteral("1"), 149, nullptr, nullptr,
      [sousService](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
        GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
        if (!sousService(ARow)) return;
        QString nom;
        {
          // A second guard is needed because the label comes from the subjects table, which the
          // outer one does not cover.
          GardePosition m(EmpilerPositionMatieres, DepilerPositionMatieres);
          AllerAEnregistrement(TableMatieres, MatiereDuService());
          if (StatutTable == StatutTrouve) nom = TableMatieres->Libelle.EnQString();
        }
        if (QPainter* p = L->Canvas()) {
          p->fillRect(R, Qt::white);
          QFont f = p->font();
          f.setBold(true);
          f.setItalic(true);
          p->setFont(f);
          p->setPen(CouleurQt(clSilver));
          EcrireTexteAligne(*p, R.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, nom);
        }
      },
      nullptr, QString());
  ListeSousService->AjouterColonne(
      QStringLiteral("2"), 149, nullptr, nullptr,
      [sousService](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
        if (!sousService(ARow)) return;
        QString nom;
        NomMatiereService(nom);
        DessinerTexteCellule(L, R, Etat, nom, Qt::AlignLeft);
      },
      nullptr, QString());
  ListeSousService->AjouterColonne(
      QStringLiteral("3"), 39, nullptr, nullptr,
      [sousService](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
        if (!sousService(ARow)) return;
        DessinerTexteCellule(L, R, Etat, TexteCoefficient(static_cast<uint16_t>(TableServices->Coefficient)),
                             Qt::AlignRight, clBlack, 2);
      },
      [this](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
        EditerCoefficient(L, ACol, ARow, Continuer);
      },
      QString());
  ls->ReconstruireColonnes();

  BtnFermer = new QPushButton(Traduire("EcnSousServiceFermer", "Fermer"), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  // Names and coefficients are stored as they are typed: closing keeps the one being typed.
  MarquerBoutonValidation(BtnFermer);
  BtnFermer->setGeometry(283, 385, 75, 25);
  connect(BtnFermer, &QPushButton::clicked, this, [this] { reject(); });

  // Fills the table but not the list: the row count is set in FormShow.
  RemplirSousMatieresSelection(FServices);
}

TFicheSousService::~TFicheSousService() {
  DetruireSousMatieresSelection();
  LibererEnsemble(FServices);
  LibererEnsemble(FSousServices);
}

// The close button comes through here as well as Escape. FSaisie is true only while EditerNom or
// EditerCoefficient holds its GardeSaisie.
void TFicheSousService::reject() {
  // Escape ends only the entry in progress.
  if (FSaisie) return;
  QDialog::reject();
}

void TFicheSousService::FormShow() {
  QString titre;
  // The caption is filled for a single service; a larger selection may span several subjects and
  // leaves it blank.
  if (FServices.Nombre == 1 && TableMatieres != nullptr) {
    GardeTablesSousService garde;
    AllerAEnregistrement(TableMatieres, MatiereDe(FServices[1]));
    // The code and its space are cut to 7 characters: "MATHS" gives "MATHS " before the label,
    // while a code of 7 or more loses the space. The whole is then cut to 27.
    if (StatutTable == StatutTrouve)
      titre = (TableMatieres->Code.EnQString() + QLatin1Char(' ')).left(7) + TableMatieres->Libelle.EnQString();
  }
  PanelMatierePrincipale->SetCaption(titre.left(27));
  BtnCreer->setEnabled(false);
  ListeSousMatiere->FixerNombreLignes(static_cast<int32_t>(NombreSousMatieresSelection()), 0);
  RafraichirSousServicesExistants();
}

QStringList TFicheSousService::NomsSelectionnes() const {
  QStringList noms;
  for (uint32_t i = 1; i <= ListeSousMatiere->NombreLignesSelectionnees(); ++i)
    if (AllerSousMatiereSelection(ListeSousMatiere->LigneSelectionnee(i)))
      noms << SousMatieresSelection->Nom.EnQString();
  return noms;
}

// One name on one service keeps the singular label; one name on two services already creates two
// sub-services and takes the plural. The first selected name is left as the current record.
void TFicheSousService::MettreAJourBoutonCreerSousService() {
  const uint32_t n = ListeSousMatiere->NombreLignesSelectionnees();
  BtnCreer->setEnabled(n > 0);
  if (n == 0 || (n == 1 && FServices.Nombre == 1))
    BtnCreer->setText(Traduire("EcnSousMatiereCreerUnSousService", "Créer le sous-service"));
  else
    BtnCreer->setText(Traduire("EcnSousMatiereCreerLesSousServices", "Créer les sous-services"));
  if (n > 0) AllerSousMatiereSelection(ListeSousMatiere->LigneSelectionnee(1));
}

void TFicheSousService::BtnCreerClick() {
  CreerSousServicesSelection(NomsSelectionnes(), FServices);
  RafraichirSousServicesExistants();
}

// Positions in index 7 shift when services are inserted, so they are collected again before the
// row count is set.
void TFicheSousService::RafraichirSousServicesExistants() {
  SousServicesExistants(FServices, FSousServices);
  ListeSousService->FixerNombreLignes(static_cast<int32_t>(FSousServices.Nombre), 0);
  ListeSousService->Liste()->InvaliderListe();
}

// The selection is cleared first because its row numbers refer to the old name order. After a
// success the table has already been rebuilt; after a failure it is rebuilt here. The stored name
// is then found again by its text, since a rename from row 2 may have moved it to row 5, and the
// button is updated last, from the new selection.
bool TFicheSousService::EnregistrerNom(bool Creation, const QString& Ancien, const QString& Nom) {
  const bool fait = EnregistrerSousMatiereSelection(Creation, Ancien, Nom, FServices);
  ListeSousMatiere->ViderSelection();
  if (!fait) RemplirSousMatieresSelection(FServices);
  ListeSousMatiere->FixerNombreLignes(static_cast<int32_t>(NombreSousMatieresSelection()), 0);
  RafraichirSousServicesExistants();
  if (fait)
    if (const uint32_t p = PositionSousMatiereSelection(Nom); p != 0) ListeSousMatiere->SelectionnerLigne(p);
  MettreAJourBoutonCreerSousService();
  ListeSousMatiere->Liste()->InvaliderListe();
  return fait;
}

void TFicheSousService::EditerNom(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  const bool creation = L->OperationEnCours() == OperationCreation;
  // Set before the first return, so no path out of the edit leaves it true.
  Continuer = false;
  QString ancien;
  if (!creation) {
    if (!AllerSousMatiereSelection(static_cast<uint32_t>(ARow - L->FixedRows() + 1))) return;
    // Copied before the entry opens, because repainting the list moves the shared table to other
    // names.
    ancien = SousMatieresSelection->Nom.EnQString();
  }
  QString texte = ancien;
  bool saisi = false;
  {
    GardeSaisie garde(FSaisie);
    // The name being typed is the one "Créer" takes: a click validates it, then creates.
    if (creation) BtnCreer->setEnabled(true);
    saisi = SaisirChampCellule(L, 0, ACol, ARow, 20, !creation, true, texte);
  }
  // The button was enabled for the time of a creation, so an abandoned entry puts it back in line
  // with the selection.
  if (!saisi) {
    MettreAJourBoutonCreerSousService();
    if (EtatSaisie & SaisieErreur) Pas = 0;
    return;
  }
  if (!AccepterNomSaisi(texte)) {
    Pas = 0;
    return;
  }
  // An unchanged name is not stored again. This comparison is case-sensitive, so a change of
  // capitals alone still goes through to EnregistrerNom.
  if (!creation && texte == ancien) return;
  EnregistrerNom(creation, ancien, texte);
}

// Turns the row into a record number while the guard is alive and makes the change afterwards,
// with the table back on its earlier position. A refusal is reported to the user and the list is
// not repainted.
void TFicheSousService::ChangerCoefficientLigne(int32_t ARow, int16_t Coefficient) {
  const uint32_t i = static_cast<uint32_t>(ARow + 1);
  if (i < 1 || i > FSousServices.Nombre) return;
  uint32_t service = 0;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAPosition(TableServices, 7, FSousServices[i]);
    if (StatutTable > 0) service = NumeroEnregistrement(TableServices);
  }
  if (service == 0) return;
  if (!ChangerCoefficientSousService(service, Coefficient)) {
    SignalerCoefficientVerrouille(service);
    return;
  }
  ListeSousService->Liste()->InvaliderListe();
}

void TFicheSousService::EditerCoefficient(TVekStringList* L, int32_t ACol, int32_t ARow, bool& Continuer) {
  Continuer = false;
  const uint32_t i = static_cast<uint32_t>(ARow + 1);
  if (i < 1 || i > FSousServices.Nombre) return;
  uint32_t service = 0;
  uint16_t c = 0;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAPosition(TableServices, 7, FSousServices[i]);
    if (StatutTable > 0) {
      service = NumeroEnregistrement(TableServices);
      // The record and its coefficient are copied before the entry opens; the entry then works on
      // c, and the table is left alone until it is confirmed.
      c = static_cast<uint16_t>(TableServices->Coefficient);
    }
  }
  if (service == 0) return;
  // Tested before the entry opens, so the user does not type a value that would be refused.
  // ChangerCoefficientSousService tests again when storing.
  if (!ServiceModifiable(service)) {
    SignalerCoefficientVerrouille(service);
    return;
  }
  bool saisi = false;
  {
    GardeSaisie garde(FSaisie);
    saisi = SaisirCoefficientZone(L->viewport(), L->CellRect(ACol, ARow), true, 0, 0, CoefficientMaximum, c);
  }
  if (saisi) ChangerCoefficientLigne(ARow, static_cast<int16_t>(c));
}

void AfficherCreationSousServices(const TypeTableauIndices& Services) {
  // The earlier dialog is deleted before the new one is built because its destructor destroys the
  // shared SousMatieresSelection, which the new constructor fills.
  if (FicheSousService != nullptr && AnnulerLiberationFiche(FicheSousService)) {
    delete FicheSousService;
    FicheSousService = nullptr;
  }
  FicheSousService = new TFicheSousService(Services);
  FicheSousService->FormShow();
  FicheSousService->exec();
  LibererFicheDifferee(FicheSousService, &FicheSousService);
}
