// The model's write operations, one door for the screens: each marks the base modified once when
// it writes, and a refused write (a rule of the model or the table engine) reports false and marks
// nothing.
#include "EcoleDevoirs.h"

#include <array>
#include <functional>
#include <ostream>
#include <span>
#include <stdexcept>

namespace {

constexpr int32_t StatutQuelconque = 99;  // a refusal by a rule: the engine's status is not read

// Declared ahead because each needs the other: a case's operation takes the fixture, and the
// fixture is parameterized by the case.
class EcrituresModele;

// One row of the table. Operation returns whether the write was accepted and, in many rows,
// whether the stored value followed. In a refused row it may join the two with "or", so that true
// means either a write wrongly accepted or a value wrongly changed, and the expected false rules
// out both.
struct CasEcriture {
  const char* Nom;
  std::function<bool(EcrituresModele&)> Operation;
  bool Accepte;
  int32_t Statut = StatutQuelconque;  // the engine's status after a refusal
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const CasEcriture& c, std::ostream* os) { *os << c.Nom; }

// Each marking of the base refreshes the caption once: the shell counts them.
struct ShellCompteur : TInterfaceShell {
  int Marquages = 0;
  void MettreAJourTitre() override { ++Marquages; }
};

// Adds to the assignments fixture what the rows need: two subject groups and two student groups,
// so that a name can already be taken, and one graded assignment D. The rows run against this
// state, rebuilt for each of them.
class EcrituresModele : public Devoirs, public ::testing::WithParamInterface<CasEcriture> {
 protected:
  // The records added here go into the school that the parent's SetUp prepares, so that call comes
  // first.
  void SetUp() override {
    Devoirs::SetUp();
    FixerInterfaceShell(&Shell);
    ViderSurMatiere(*TableSurMatieres);
    TableSurMatieres->Libelle = "Sciences";
    ASSERT_TRUE(AjouterSurMatiere());
    Sciences = NumeroEnregistrement(TableSurMatieres);
    // Its number is not kept: it is there to hold the name "Lettres" for the refused renaming, and
    // to be the one left after Sciences is deleted.
    ViderSurMatiere(*TableSurMatieres);
    TableSurMatieres->Libelle = "Lettres";
    ASSERT_TRUE(AjouterSurMatiere());
    auto g = Zero<TypeGroupe>();
    g.Identifiant = 111;
    g.Nom = "Grec";
    Grec = Inserer(TableGroupes, g);
    // Grec was inserted with a hand-chosen identifier, so the counter is brought level with it.
    DerniersIdentifiants[SectionGroupes] = 111;
    // Rows rely on both values: D is in period 1, which the closed-period rows close, and Yann's
    // grade starts at 2048, which a refused change must leave in place.
    D = NouveauDevoir(1, 2048);
    FichierKAL.FixerModifie(false);
  }
  // The shell is detached first, because it is a member of the fixture and the global pointer must
  // not outlive it. Both modified flags are global too and are cleared for the next test.
  void TearDown() override {
    FixerInterfaceShell(nullptr);
    FichierKAL.FixerModifie(false);
    FichierSauvegarde.FixerModifie(false);
    Devoirs::TearDown();
  }

 public:
  // Public, like the rest of this section, because the lambdas of Cas are not members of the
  // fixture.
  uint32_t ServiceS() const { return S; }
  static int16_t NoteDe(uint32_t Devoir, uint32_t Eleve) { return Note(Devoir, Eleve); }

  // Writes through the table engine and so marks nothing. This matters because rows call it inside
  // the counted operation and still expect no marking at all.
  static void Cloturer(uint32_t Periode) {
    AllerAEnregistrement(TablePeriodes, Periode);
    TablePeriodes->Cloturee = 1;
    ModifierEnregistrement(TablePeriodes);
  }

  static TypeClasse ClasseNommee(const char* Nom) {
    auto c = Zero<TypeClasse>();
    c.Nom = Nom;
    return c;
  }

  static TypeClasse LireClasse(uint32_t Classe) {
    AllerAEnregistrement(TableClasses, Classe);
    return *TableClasses;
  }

  // The caller owns the set and must release it with LibererEnsemble, as Civilite does.
  static TypeTableauIndices Selection(std::initializer_list<uint32_t> Numeros) {
    TypeTableauIndices s;
    InitialiserEnsemble(s);
    for (uint32_t n : Numeros) AjouterElement(n, s);
    return s;
  }

  static bool Civilite(std::initializer_list<uint32_t> Numeros) {
    TypeTableauIndices s = Selection(Numeros);
    // The result is kept in a variable so that the set can be released before returning.
    const bool ok = ChangerCiviliteProfesseurs(s, 1);
    LibererEnsemble(s);
    return ok;
  }

  // The service must allow bonuses before one can be stored, so the setting is switched on first,
  // on the current service and period.
  bool Bonus(int16_t Valeur) {
    PeriodeCourante = 1;
    AllerAEnregistrement(TableServices, S);
    uint8_t oui = 1;
    FixerBonusMalusService(&oui);
    // Switching the setting on is only preparation. The flag and the counter are reset here so
    // that the test body sees the marking of the bonus alone.
    FichierKAL.FixerModifie(false);
    Shell.Marquages = 0;
    bool change = false;
    // Both are required: a write that is accepted but changes nothing counts as false.
    return EnregistrerBonusMalusEleve(Yann, S, 1, Valeur, change) && change;
  }

  bool Noter(uint32_t Devoir, int16_t Note) {
    bool change = false;
    return EnregistrerNoteDEleve(Yann, Devoir, Note, change) && change;
  }

  // The ModifierDevoir row reads two of these back: 512 as Coefficient and the final 1 as
  // Optionnel.
  ValeursDevoir Valeurs() const { return {45610, 512, 0, 1}; }
  // The span points into the member Lien, not into a local, so it stays valid after the return. A
  // second call overwrites the pair that the first span shows.
  std::span<const PaireServicePeriode> Liens(uint32_t Periode) {
    Lien = {S, Periode};
    return {&Lien, 1};
  }

  uint32_t Sciences = 0, Grec = 0, D = 0;
  PaireServicePeriode Lien{};
  ShellCompteur Shell;
};

// The table is built before any fixture exists, so the lambdas capture nothing and reach the
// school through their argument. Each name also becomes a test name: keep it unique and made of
// letters and digits.
const CasEcriture Cas[] = {
    // Classes
    {"AjouterClasse", [](EcrituresModele&) { return AjouterClasse(EcrituresModele::ClasseNommee("2nde D")); }, true},
    {"AjouterClasseNomPris",
     [](EcrituresModele&) { return AjouterClasse(EcrituresModele::ClasseNommee("2nde A")); }, false, StatutDoublon},
    {"ModifierClasse",
     [](EcrituresModele& f) {
       // The whole record is read, changed in one field and written back, so the other fields keep
       // their values.
       TypeClasse c = EcrituresModele::LireClasse(f.ClasseB);
       c.ProfesseurPrincipal = f.Martin;
       return ModifierClasse(f.ClasseB, c) && EcrituresModele::LireClasse(f.ClasseB).ProfesseurPrincipal == f.Martin;
     },
     true},
    {"ModifierClasseNomPris",
     [](EcrituresModele& f) {
       TypeClasse c = EcrituresModele::LireClasse(f.ClasseB);
       c.Nom = "2nde A";
       return ModifierClasse(f.ClasseB, c);
     },
     false, StatutModificationDoublon},
    {"ModifierClasseAbsente",
     [](EcrituresModele& f) { return ModifierClasse(999, EcrituresModele::LireClasse(f.ClasseB)); }, false,
     StatutModificationSansCourant},
    {"ChangerNomClasse", [](EcrituresModele& f) { return ChangerNomClasse(f.ClasseB, QStringLiteral("2nde Z")); }, true},
    {"ChangerNomClassePrisAutreCasse",
     [](EcrituresModele& f) { return ChangerNomClasse(f.ClasseB, QStringLiteral("2NDE A")); }, false},
    {"ChangerNotationClasse",
     [](EcrituresModele& f) {
       // Read back from the table, so the row proves that type 2 was stored and not merely
       // accepted.
       return ChangerNotationClasseNumero(f.ClasseA, 2) && EcrituresModele::LireClasse(f.ClasseA).TypeNotation == 2;
     },
     true},
    {"ChangerNotationClasseDevoirNoteEnPeriodeCloturee",
     [](EcrituresModele& f) {
       // Class A has a graded assignment in period 1, so closing that period is what makes the
       // change refused. The class must keep type 1, the value it was created with.
       EcrituresModele::Cloturer(1);
       return ChangerNotationClasseNumero(f.ClasseA, 2) || EcrituresModele::LireClasse(f.ClasseA).TypeNotation != 1;
     },
     false},
    // Teachers
    {"AjouterProfesseur",
     [](EcrituresModele&) {
       auto p = Zero<TypeProfesseur>();
       p.Nom = "Kervella";
       return AjouterProfesseur(p);
     },
     true},
    {"AjouterProfesseurHomonyme",
     [](EcrituresModele&) {
       // Neither this teacher nor the fixture's Martin has a first name, so nothing tells them
       // apart.
       auto p = Zero<TypeProfesseur>();
       p.Nom = "Martin";
       return AjouterProfesseur(p);
     },
     false, StatutDoublon},
    {"ChangerNomProfesseur",
     [](EcrituresModele& f) {
       // The renaming works on the current record, so the table is placed on the teacher
       // beforehand.
       AllerAEnregistrement(TableProfesseurs, f.Martin);
       return ChangerNomProfesseur(QStringLiteral("Morvan"));
     },
     true},
    {"ChangerNomProfesseurHomonyme",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableProfesseurs, f.Martin);
       const bool ok = ChangerNomProfesseur(QStringLiteral("Durand"));
       // The buffer is given back as it was.
       return ok || TableProfesseurs->Nom.EnQString() != QStringLiteral("Martin");
     },
     false, StatutModificationDoublon},
    {"ChangerPrenomProfesseur",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableProfesseurs, f.Durand);
       return ChangerPrenomProfesseur(QStringLiteral("Anne"));
     },
     true},
    {"ChangerPrenomProfesseurSansCourant",
     [](EcrituresModele&) {
       // No record has this number, so the table has no current record and the change below has
       // nothing to write to.
       AllerAEnregistrement(TableProfesseurs, 999);
       return ChangerPrenomProfesseur(QStringLiteral("Anne"));
     },
     false, StatutModificationSansCourant},
    {"ChangerMotDePasseProfesseur",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableProfesseurs, f.Martin);
       TypeMotDePasseCode bloc{};
       CoderMotDePasse("secret", bloc);
       // The password is checked against the buffer after the change, so the row covers the coded
       // block as well as the result.
       return ChangerMotDePasseProfesseur(bloc) &&
              VerifierMotDePasse(std::string_view("secret"), TableProfesseurs->MotDePasse);
     },
     true},
    {"ChangerMotDePasseProfesseurSansCourant",
     [](EcrituresModele&) {
       AllerAEnregistrement(TableProfesseurs, 999);
       return ChangerMotDePasseProfesseur(TypeMotDePasseCode{});
     },
     false, StatutModificationSansCourant},
    {"ChangerCiviliteProfesseurs", [](EcrituresModele& f) { return f.Civilite({f.Martin, f.Durand}); }, true},
    {"ChangerCiviliteProfesseurAbsent", [](EcrituresModele&) { return EcrituresModele::Civilite({999}); }, false},
    // Groups and report-card subject groups
    {"AjouterGroupe",
     [](EcrituresModele&) {
       auto g = Zero<TypeGroupe>();
       g.Nom = "Espagnol";
       return AjouterGroupe(g);
     },
     true},
    {"AjouterGroupeNomPris",
     [](EcrituresModele&) {
       auto g = Zero<TypeGroupe>();
       g.Nom = "Latin";
       return AjouterGroupe(g);
     },
     false, StatutDoublon},
    {"ChangerNomGroupe",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableGroupes, f.Grec);
       return ChangerNomGroupe(QStringLiteral("Grec ancien"));
     },
     true},
    {"ChangerNomGroupePris",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableGroupes, f.Grec);
       return ChangerNomGroupe(QStringLiteral("Latin"));
     },
     false, StatutModificationDoublon},
    {"AjouterSurMatiere",
     [](EcrituresModele&) {
       auto g = Zero<TypeSurMatiere>();
       g.Libelle = "Arts";
       return AjouterSurMatiere(g);
     },
     true},
    {"ChangerLibelleSurMatiere",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableSurMatieres, f.Sciences);
       return ChangerLibelleSurMatiere(QStringLiteral("Sciences exactes"));
     },
     true},
    {"ChangerLibelleSurMatierePris",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableSurMatieres, f.Sciences);
       return ChangerLibelleSurMatiere(QStringLiteral("Lettres"));
     },
     false, StatutModificationDoublon},
    {"SupprimerSurMatiere",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableSurMatieres, f.Sciences);
       SupprimerSurMatiere();
       // The deletion's effect is judged by the count: the fixture stored two, so only Lettres
       // must remain.
       return NombreSurMatieres() == 1;
     },
     true},
    // Grades and bonuses
    {"EnregistrerNote", [](EcrituresModele& f) { return f.Noter(f.D, 3072) && EcrituresModele::NoteDe(f.D, f.Yann) == 3072; }, true},
    {"EffacerNote",
     [](EcrituresModele& f) { return f.Noter(f.D, NoteSansResultat) && EcrituresModele::NoteDe(f.D, f.Yann) == -99; }, true},
    {"EnregistrerNotePeriodeCloturee",
     [](EcrituresModele& f) {
       // The period is closed after the fixture graded D, so there is an existing grade to
       // protect: 3072 must be refused and 2048 must remain.
       EcrituresModele::Cloturer(1);
       return f.Noter(f.D, 3072) || EcrituresModele::NoteDe(f.D, f.Yann) != 2048;
     },
     false},
    {"EnregistrerNoteDevoirVerrouille",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableDevoirs, f.D);
       TableDevoirs->Verrouille = 1;
       // The lock is stored through the engine, which marks nothing, so the count stays that of
       // the grade operation.
       ModifierEnregistrement(TableDevoirs);
       return f.Noter(f.D, 3072);
     },
     false},
    {"EnregistrerNoteDevoirAbsent", [](EcrituresModele& f) { return f.Noter(999, 3072); }, false},
    {"EnregistrerBonus", [](EcrituresModele& f) { return f.Bonus(128); }, true},
    {"EnregistrerBonusPeriodeCloturee",
     [](EcrituresModele& f) {
       EcrituresModele::Cloturer(1);
       return f.Bonus(128);
     },
     false},
    // Service settings of the current period
    {"ChangerReglageService",
     [](EcrituresModele& f) {
       // The new value is passed by address together with the setter to apply. Its type must match
       // the one that setter reads, a byte here and a 16-bit integer for CoefficientNoteHaute
       // below.
       uint8_t arrondi = 2;
       AllerAEnregistrement(TableServices, f.ServiceS());
       return ChangerReglageService(f.ServiceS(), FixerArrondiService, &arrondi) && TypeArrondiService() == 2;
     },
     true},
    {"ChangerReglageServicePeriodeCloturee",
     [](EcrituresModele& f) {
       EcrituresModele::Cloturer(1);
       int16_t poids = 512;
       AllerAEnregistrement(TableServices, f.ServiceS());
       // The setting must still read 256 after the refusal, not the 512 that was offered.
       return ChangerReglageService(f.ServiceS(), FixerCoefficientNoteHaute, &poids) || CoefficientNoteHaute() != 256;
     },
     false},
    {"ChangerReglageServiceAbsent",
     [](EcrituresModele&) {
       uint8_t oui = 1;
       return ChangerReglageService(999, FixerBonusMalusService, &oui);
     },
     false},
    // Assignments
    {"CreerDevoir", [](EcrituresModele& f) { return CreerDevoir(f.ServiceS(), f.Valeurs(), f.Liens(2)); }, true},
    {"CreerDevoirPeriodeCloturee",
     [](EcrituresModele& f) {
       // Period 2 is closed here, not period 1, because the link passed to CreerDevoir is in
       // period 2.
       EcrituresModele::Cloturer(2);
       return CreerDevoir(f.ServiceS(), f.Valeurs(), f.Liens(2));
     },
     false},
    {"ModifierDevoir",
     [](EcrituresModele& f) {
       // D moves from period 1 to period 2 in the same call, and the new values are then read from
       // the table's buffer.
       return ModifierDevoir(f.D, f.Valeurs(), f.Liens(2)) && TableDevoirs->Coefficient == 512 &&
              TableDevoirs->Optionnel == 1;
     },
     true},
    {"ModifierDevoirAbsent", [](EcrituresModele& f) { return ModifierDevoir(999, f.Valeurs(), f.Liens(2)); }, false},
    // Students: the insert into a class is two writes, one edit
    {"AjouterEleveDansUneClasse",
     [](EcrituresModele& f) {
       ViderEleve(*TableEleves);
       TableEleves->Nom = "LE GALL";
       TableEleves->Prenoms = "Nolwenn";
       // The class is read from the buffer after the two writes, and the test body checks that
       // they gave a single marking.
       return AjouterEleve(f.ClasseB) && TableEleves->Annees[1].Classe == f.ClasseB;
     },
     true},
    {"AjouterEleveHomonyme",
     [](EcrituresModele& f) {
       AllerAEnregistrement(TableEleves, f.Yann);
       // The buffer holds a copy of Yann with the identifier cleared, so it is offered as a new
       // student with the same name and first name.
       TableEleves->Identifiant = 0;
       return AjouterEleve(f.ClasseB);
     },
     false, StatutDoublon},
    // Settings kept in the base
    {"ModifierOptionBase", [](EcrituresModele&) { return ModifierOptionBase(NomFichierDOS, NomFichierDOS != 0 ? 0 : 1); }, true},
    {"ModifierOptionBaseInchangee", [](EcrituresModele&) { return ModifierOptionBase(NomFichierDOS, NomFichierDOS); }, false},
    {"ModifierMasquerEcartis",
     [](EcrituresModele&) {
       const bool avant = MasquerEcartis;
       ModifierMasquerEcartis(!avant);
       const bool change = MasquerEcartis != avant;
       // The option is a global, so it is put back for the tests that follow. The direct
       // assignment avoids a second marking, which would break the count of one.
       MasquerEcartis = avant;
       return change;
     },
     true},
    {"ModifierMasquerEcartisInchange",
     [](EcrituresModele&) {
       ModifierMasquerEcartis(MasquerEcartis);
       // The row supplies the false itself; what is tested is that the body finds no marking after
       // an unchanged value.
       return false;
     },
     false},
    {"ModifierModesConsultation",
     [](EcrituresModele&) {
       // The change is made on a copy, so that the operation can still compare the new modes with
       // those in force.
       std::array<TypeModeConsultation, 2> modes = ModesConsultation;
       modes[1].Droits.Ecartis = modes[1].Droits.Ecartis != 0 ? 0 : 1;
       ModifierModesConsultation(modes);
       return ModesConsultation[1].Droits.Ecartis == modes[1].Droits.Ecartis;
     },
     true},
    {"ModifierModesConsultationInchanges",
     [](EcrituresModele&) {
       ModifierModesConsultation(ModesConsultation);
       return false;
     },
     false},
    {"FixerDebutAnneeScolaire",
     [](EcrituresModele&) {
       // The start of the year keeps only the day: 45537.75 is stored as 45537.
       FixerDebutAnneeScolaire(45537.75);
       return DebutAnneeScolaire == 45537;
     },
     true},
};

// The flag and counter are cleared after SetUp, then the row runs once. An accepted row must leave
// the base modified with exactly one marking, a refused one must leave it unmodified with none.
TEST_P(EcrituresModele, MarqueLaBaseUneFoisOuRefuseSansMarquer) {
  const CasEcriture& c = GetParam();
  FichierKAL.FixerModifie(false);
  Shell.Marquages = 0;
  const bool resultat = c.Operation(*this);
  EXPECT_EQ(resultat, c.Accepte);
  if (!c.Accepte && c.Statut != StatutQuelconque) {
    // StatutTable is global and changes with each table operation, so it is only meaningful if the
    // refused write was the row's last one.
    EXPECT_EQ(StatutTable, c.Statut);
  }
  EXPECT_EQ(FichierKAL.Modifie(), c.Accepte);
  EXPECT_EQ(Shell.Marquages, c.Accepte ? 1 : 0);
}

// Names each test after its row, so a failure points to the operation instead of an index.
INSTANTIATE_TEST_SUITE_P(Operations, EcrituresModele, ::testing::ValuesIn(Cas),
                         [](const ::testing::TestParamInfo<CasEcriture>& i) { return std::string(i.param.Nom); });

// The edit scope alone: what the shell sees, step by step.
class EditionsBase : public ::testing::Test {
 protected:
  // No base is opened: these tests use only the modified flags and the count of captions
  // refreshed.
  void SetUp() override {
    FixerInterfaceShell(&Shell);
    FichierKAL.FixerModifie(false);
  }
  void TearDown() override {
    FixerInterfaceShell(nullptr);
    FichierKAL.FixerModifie(false);
    FichierSauvegarde.FixerModifie(false);
  }
  ShellCompteur Shell;
};

TEST_F(EditionsBase, ValideeMarqueUneFoisEnSortant) {
  {
    EditionBase edition;
    edition.Valider();
    edition.Valider();
    // Committing only notes that the edit is to be marked; the marking itself waits for the end of
    // the scope, and two commits still give one.
    EXPECT_FALSE(FichierKAL.Modifie());
  }
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_TRUE(FichierSauvegarde.Modifie());
  EXPECT_EQ(Shell.Marquages, 1);
}

// The scope ends without Valider, so leaving it has no effect on the flag or the caption.
TEST_F(EditionsBase, AbandonneeNeMarquePas) {
  { EditionBase edition; }
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_EQ(Shell.Marquages, 0);
}

// Neither the inner commit nor the direct marking shows while the outer scope is open: the count
// stays 0, becomes 1 when that scope closes, and 2 with a marking made outside any edit.
TEST_F(EditionsBase, ImbriqueesMarquentUneFoisALaFinDeLaPlusExterieure) {
  {
    EditionBase exterieure;
    {
      EditionBase interieure;
      interieure.Valider();
    }
    MarquerBaseModifiee();  // an operation that marks on its own, inside the edit
    EXPECT_EQ(Shell.Marquages, 0);
    exterieure.Valider();
  }
  EXPECT_EQ(Shell.Marquages, 1);
  // The next edit marks again.
  MarquerBaseModifiee();
  EXPECT_EQ(Shell.Marquages, 2);
}

// The outer edit is never committed, yet the base is marked: abandoning it cannot take back what
// the inner one has written.
TEST_F(EditionsBase, CeQuUneEditionInterieureAEcritResteMarque) {
  {
    EditionBase exterieure;
    {
      EditionBase interieure;
      interieure.Valider();
    }
  }
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(Shell.Marquages, 1);
}

TEST_F(EditionsBase, UneExceptionApresLaValidationMarqueQuandMeme) {
  // The exception leaves the scope through the edit's destructor, which must still mark, because
  // the write was done before the throw.
  EXPECT_THROW(
      {
        EditionBase edition;
        edition.Valider();
        throw std::runtime_error("échec après l'écriture");
      },
      std::runtime_error);
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(Shell.Marquages, 1);
  // The depth came back to zero: an abandoned edit marks nothing.
  { EditionBase edition; }
  EXPECT_EQ(Shell.Marquages, 1);
}

// The steps of a grouped edit: their writes mark once, at the end; the steps may commit the
// edit even when nothing inside wrote.
TEST_F(EditionsBase, UneEditionGroupeeMarqueUneFoisALaFin) {
  struct Cas {
    bool Validee;
    int Ecritures;
    int Marquages;
  };
  // The four rows combine commit and writes: either one is enough for a marking, and both together
  // still give one, not three.
  for (const Cas& c : {Cas{false, 0, 0}, Cas{true, 0, 1}, Cas{false, 2, 1}, Cas{true, 2, 1}}) {
    SCOPED_TRACE(std::to_string(c.Validee) + " " + std::to_string(c.Ecritures));
    Shell.Marquages = 0;
    FichierKAL.FixerModifie(false);
    // The value returned by the steps decides the commit, as Valider would in a plain scope.
    EnUneEdition([&] {
      for (int i = 0; i < c.Ecritures; ++i) MarquerBaseModifiee();
      EXPECT_EQ(Shell.Marquages, 0);
      return c.Validee;
    });
    EXPECT_EQ(Shell.Marquages, c.Marquages);
    EXPECT_EQ(FichierKAL.Modifie(), c.Marquages > 0);
  }
}

// Writes grouped without a commit of their own: the base is marked once when one of them changed
// a stored value, never for steps that changed nothing. A change that does not mark on its own
// commits the edit it runs in, and marks nothing outside one.
TEST_F(EditionsBase, DesEcrituresGroupeesNeMarquentQueSiUneAChangeUneValeur) {
  struct Cas {
    int Marques;     // operations that mark on their own
    int Changements;  // changes that commit the edit in progress
    int Marquages;
  };
  // The last row mixes one operation that marks with one change that only commits, and expects a
  // single marking for the two.
  for (const Cas& c : {Cas{0, 0, 0}, Cas{0, 2, 1}, Cas{2, 0, 1}, Cas{1, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.Marques) + " " + std::to_string(c.Changements));
    Shell.Marquages = 0;
    FichierKAL.FixerModifie(false);
    GrouperEcritures([&] {
      for (int i = 0; i < c.Marques; ++i) MarquerBaseModifiee();
      for (int i = 0; i < c.Changements; ++i) ValiderEditionEnCours();
      // Still inside the group, so the markings asked for above are being held back.
      EXPECT_EQ(Shell.Marquages, 0);
    });
    EXPECT_EQ(Shell.Marquages, c.Marquages);
    EXPECT_EQ(FichierKAL.Modifie(), c.Marquages > 0);
  }
  Shell.Marquages = 0;
  // Called with no edit open. Were the commit remembered, the empty edit that follows would mark
  // the base on closing.
  ValiderEditionEnCours();
  { EditionBase suivante; }
  EXPECT_EQ(Shell.Marquages, 0) << "hors d'une édition, rien n'est validé pour la suivante";
}

}  // namespace
