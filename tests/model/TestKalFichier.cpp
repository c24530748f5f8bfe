#include "BaseExemple.h"
#include "DispositionBase.h"
#include "EnteteAncienne.h"
#include "GenerateurEcole.h"
#include "KalCorrespondances.h"
#include "KalDevoir.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"

#include "TableInd.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

namespace {

const QString ChargementImpossible = QStringLiteral("Chargement Impossible");

std::vector<uint8_t> EcrireBase() {
  std::vector<uint8_t> octets;
  TFluxEcriture flux(octets);
  EcrireTablesBase(flux);
  return octets;
}

// Reads a whole base into freshly created tables; false when it was refused.
bool LireBase(const std::vector<uint8_t>& Octets) {
  ReinitialiserEtat();
  CreerToutesTables();
  TFluxLecture flux(Octets);
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  return LireEnteteBase(flux, contexte, false, erreurs) && LireTablesBase(flux, contexte);
}

void ComparerOctets(std::span<const uint8_t> Attendu, std::span<const uint8_t> Obtenu) {
  ASSERT_EQ(Attendu.size(), Obtenu.size());
  for (std::size_t i = 0; i < Attendu.size(); ++i)
    ASSERT_EQ(Attendu[i], Obtenu[i]) << "première différence, " << DecrireDecalage(Attendu, i);
}

class FichierBase : public ::testing::Test {
 protected:
  void SetUp() override { FixerInteraction(&Interaction); }
  void TearDown() override {
    FixerInteraction(nullptr);
    DetruireToutesTables();
    ReinitialiserEtat();
  }
  InteractionScriptee Interaction;
};

uint32_t Cardinal(const void* Champ) {
  uint32_t v;
  std::memcpy(&v, Champ, 4);
  return v;
}

uint32_t Cardinal(const std::vector<uint8_t>& Octets, std::size_t Decalage) {
  uint32_t v;
  std::memcpy(&v, Octets.data() + Decalage, 4);
  return v;
}

// Offset of the first record of a section in a written base.
std::size_t DebutSection(const std::vector<uint8_t>& Octets, int32_t Section) {
  std::size_t debut = TailleEnteteBase;
  for (int32_t s = 1; s < Section; ++s)
    debut += static_cast<std::size_t>(
        DescriptionSection(s).Taille(static_cast<int32_t>(Cardinal(Octets, 1166 + 4 * (SlotDeSection(s) - 1)))));
  return debut;
}

// ---- The reference base: the example base as the writer wrote it once ----

const char* const CheminReference = ESKOLAN_TEST_DATA "/BaseExemple.kal";

// The example base with every header setting it does not fix put back to its default, so that
// the written bytes do not depend on the tests run before in the same program.
void RemplirBaseReference() {
  ModeEcartis = 0;
  EcartHaut = 0;
  EcartBas = 0;
  AutoriserImprBulletin = 0;
  NomFichierDOS = 0;
  MoyenneParSousMatiere = 0;
  AutoriserEditionOrientation = 0;
  DebutPeriodeAffichee = 0;
  FinPeriodeAffichee = 0;
  std::fill(std::begin(FinsDePeriodes), std::end(FinsDePeriodes), 0);
  std::fill(std::begin(DemiJourneesOuvrees), std::end(DemiJourneesOuvrees), 0);
  std::fill(std::begin(PeriodeChoisieParType), std::end(PeriodeChoisieParType), 0);
  EnTeteDocuments = {};
  ModesConsultation = {};
  RemplirBaseExemple();
}

std::vector<uint8_t> LireFichier(const char* Chemin) {
  QFile fichier(QString::fromUtf8(Chemin));
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  const QByteArray octets = fichier.readAll();
  return std::vector<uint8_t>(octets.begin(), octets.end());
}

}  // namespace

// ESKOLAN_REGENERER_REFERENCES=1 rewrites the reference from the writer's output (for a
// deliberate change of the file format); the test then passes and says so.
TEST_F(FichierBase, LaBaseExempleSEcritCommeLaBaseDeReference) {
  RemplirBaseReference();
  const std::vector<uint8_t> ecrite = EcrireBase();
  if (!qEnvironmentVariableIsEmpty("ESKOLAN_REGENERER_REFERENCES")) {
    QFile fichier(QString::fromUtf8(CheminReference));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(fichier.write(reinterpret_cast<const char*>(ecrite.data()), static_cast<qint64>(ecrite.size())),
              static_cast<qint64>(ecrite.size()));
    std::cout << "Base de référence réécrite : " << CheminReference << std::endl;
    return;
  }
  const std::vector<uint8_t> reference = LireFichier(CheminReference);
  ASSERT_FALSE(reference.empty()) << CheminReference;
  const std::size_t commun = std::min(reference.size(), ecrite.size());
  for (std::size_t i = 0; i < commun; ++i)
    ASSERT_EQ(ecrite[i], reference[i]) << "première différence, " << DecrireDecalage(reference, i);
  ASSERT_EQ(ecrite.size(), reference.size())
      << "la base écrite s'arrête ou continue au " << DecrireDecalage(reference, commun);
}

// The reference read back and written again gives the same bytes: the reader keeps what an
// unchanged writer put, field by field.
TEST_F(FichierBase, LaBaseDeReferenceSeRelitEtSeReecritALIdentique) {
  const std::vector<uint8_t> reference = LireFichier(CheminReference);
  ASSERT_FALSE(reference.empty()) << CheminReference;
  ASSERT_TRUE(LireBase(reference));
  EXPECT_TRUE(Interaction.Messages.empty());
  ComparerOctets(reference, EcrireBase());
}

// Every byte of every record has its field in the layout, so a difference is always named.
TEST_F(FichierBase, LaDispositionNommeChaqueOctetDesEnregistrements) {
  auto verifier = [](const std::vector<Champ>& Champs, std::size_t Taille, const std::string& Nom) {
    std::size_t attendu = 0;
    for (const Champ& c : Champs) {
      EXPECT_EQ(c.Decalage, attendu) << Nom << "." << c.Nom;
      if (c.TailleElement != 0) {
        EXPECT_EQ(c.Taille % c.TailleElement, 0u) << Nom << "." << c.Nom;
      }
      attendu = c.Decalage + c.Taille;
    }
    EXPECT_EQ(attendu, Taille) << Nom;
  };
  verifier(ChampsEnTete(), TailleEnteteBase, "en-tête");
  for (int32_t s = 1; s <= NombreSections; ++s) {
    const DispositionEnregistrement d = DispositionSection(s);
    ASSERT_NE(d.Nom, nullptr) << "section " << s;
    verifier(d.Champs, DescriptionSection(s).TailleEnregistrement, d.Nom);
    for (const Champ& c : d.Champs)
      if (c.Elements != nullptr) verifier(c.Elements(), c.TailleElement, std::string(d.Nom) + "." + c.Nom);
  }
}

TEST_F(FichierBase, UneDifferenceEstNommeeParSectionEnregistrementEtChamp) {
  RemplirBaseReference();
  const std::vector<uint8_t> octets = EcrireBase();
  const std::size_t eleves = DebutSection(octets, SectionEleves);
  const std::size_t responsables = DebutSection(octets, SectionResponsables);
  struct Cas {
    std::size_t Decalage;
    std::string Attendu;
  };
  const Cas cas[] = {
      {14, "décalage 14 : en-tête, champ IdentifiantBase, octet 0"},
      {1167 + 4 * 22, "décalage 1255 : en-tête, champ NombresEnregistrements[22], octet 1"},
      {eleves + 160 + 116 + 2, "décalage " + std::to_string(eleves + 278) +
                                   " : section 23 (Eleves), enregistrement 2, champ Annees[1].Classe, octet 2"},
      {responsables + 16 + 140,
       "décalage " + std::to_string(responsables + 156) +
           " : section 22 (Responsables), enregistrement 1, champ Parties[0].Categorie, octet 0"},
      {octets.size(), "décalage " + std::to_string(octets.size()) + " : après la dernière section"},
  };
  for (const Cas& c : cas) EXPECT_EQ(DecrireDecalage(octets, c.Decalage), c.Attendu);
}


TEST_F(FichierBase, UneBaseSansEnregistrementFait1682Octets) {
  ReinitialiserEtat();
  CreerToutesTables();
  EXPECT_EQ(TailleBasePrevue(), 1682);
  EXPECT_EQ(EcrireBase().size(), 1682u);
}

TEST_F(FichierBase, LesModesDeConsultationParDefautSontEcritsEtRelusAvecLEnTete) {
  ReinitialiserEtat();
  ASSERT_TRUE(NouvelleBase());
  const std::vector<uint8_t> octets = EcrireBase();
  // Mode 1 then mode 2, each a 16-byte password block and 9 rights bytes, just before the school year.
  constexpr std::size_t debut = 1103;
  for (std::size_t n = 0; n < 2; ++n) {
    TypeMotDePasseCode bloc;
    std::memcpy(bloc.data(), octets.data() + debut + 25 * n, 16);
    EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, bloc)) << "mode " << n + 1 << " sans mot de passe";
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(octets[debut + 25 * n + 16 + i], n == 0 ? 1 : 0) << n << ' ' << i;
  }
  const auto ecrits = ModesConsultation;
  std::memset(ModesConsultation.data(), 0x33, sizeof ModesConsultation);
  ASSERT_TRUE(LireBase(octets));
  EXPECT_EQ(std::memcmp(ModesConsultation.data(), ecrits.data(), sizeof ecrits), 0);
}

TEST_F(FichierBase, LesTaillesDesSectionsSontCellesDuFichier) {
  struct Cas {
    int32_t Section;
    uint32_t Taille;
  };
  const Cas cas[] = {{1, 28},  {2, 12},  {3, 1288}, {4, 64},  {5, 64},  {6, 24},  {7, 32},  {8, 20},  {9, 44},
                     {10, 32}, {11, 20}, {12, 32},  {13, 60}, {14, 12}, {15, 16}, {16, 84}, {17, 52}, {18, 28},
                     {19, 36}, {20, 44}, {21, 52},  {22, 320}, {23, 160}, {24, 100}, {25, 20}, {26, 20}, {27, 32},
                     {28, 56}, {29, 20}, {30, 16},  {31, 40}, {32, 16}, {33, 12}, {34, 12}, {35, 12}, {36, 280},
                     {37, 20}, {38, 20}, {39, 12},  {40, 20}, {41, 20}, {42, 40}, {43, 32}};
  for (const Cas& c : cas) {
    EXPECT_EQ(DescriptionSection(c.Section).TailleEnregistrement, c.Taille) << "section " << c.Section;
    EXPECT_EQ(DescriptionSection(c.Section).Taille(3), 3 * static_cast<int64_t>(c.Taille)) << "section " << c.Section;
  }
}

TEST_F(FichierBase, LesChampsSontAuxDecalagesDuFichier) {
  struct Cas {
    const char* Champ;
    std::size_t Obtenu;
    std::size_t Attendu;
  };
  const Cas cas[] = {
      {"Eleve.Annees[1].Classe", offsetof(TypeEleve, Annees) + 20 + offsetof(TypeAnneeEleve, Classe), 116},
      {"Eleve.Responsable", offsetof(TypeEleve, Responsable), 140},
      {"Eleve.NumeroExterne", offsetof(TypeEleve, NumeroExterne), 156},
      {"Service.Coefficient", offsetof(TypeService, Coefficient), 52},
      {"Service.RelationMatiereMEF", offsetof(TypeService, RelationMatiereMEF), 40},
      {"Classe.DatesConseil", offsetof(TypeClasse, DatesConseil), 40},
      {"Classe.Bulletin", offsetof(TypeClasse, Bulletin), 24},
      {"Devoir.Moyenne", offsetof(TypeDevoir, Moyenne), 30},
      {"Devoir.Supprime", offsetof(TypeDevoir, Supprime), 36},
      {"Bulletin.RubriquesConseil", offsetof(TypeBulletin, RubriquesConseil), 424},
      {"Bulletin.FonctionSignataire", offsetof(TypeBulletin, FonctionSignataire), 1226},
      {"Responsable.Parties[1].Civilite", offsetof(TypeResponsable, Parties) + 152 + offsetof(TypePartieResponsable, Civilite), 312},
      {"Appreciation.Texte", offsetof(TypeAppreciation, Texte), 24},
      {"Absence.Duree", offsetof(TypeAbsence, Duree), 28},
      {"SequenceAbsence.Genre", offsetof(TypeSequenceAbsence, Genre), 36},
      {"Professeur.MotDePasse", offsetof(TypeProfesseur, MotDePasse), 48},
      {"Matiere.MetaMatiere", offsetof(TypeMatiere, MetaMatiere), 40},
      {"NoteDEleve.Devoir", offsetof(TypeNoteDEleve, Devoir), 8},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.Obtenu, c.Attendu) << c.Champ;
}

TEST_F(FichierBase, UneBaseCompleteSeRelitEtSeReecritALIdentique) {
  RemplirBaseExemple();
  std::vector<uint8_t> premiere = EcrireBase();
  EXPECT_EQ(static_cast<int64_t>(premiere.size()), TailleBasePrevue());
  for (int32_t s = 1; s <= NombreSections; ++s)
    EXPECT_GT(Cardinal(premiere, 1166 + 4 * (SlotDeSection(s) - 1)), 0u) << "section " << s << " vide";

  ASSERT_TRUE(LireBase(premiere));
  EXPECT_TRUE(Interaction.Messages.empty());
  std::vector<uint8_t> seconde = EcrireBase();
  ComparerOctets(premiere, seconde);
}

namespace {

// What a read leaves in every table: its current record, then each index's record numbers
// in order.
std::vector<std::vector<uint32_t>> EtatDesIndex() {
  std::vector<std::vector<uint32_t>> etat;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    void* t = TamponSection(s);
    if (t == nullptr) continue;
    etat.push_back({static_cast<uint32_t>(s), NumeroEnregistrement(t)});
    for (uint32_t i = 0; i <= NombreIndexTable(t); ++i) {
      std::vector<uint32_t> ordre;
      for (PremierEnregistrement(t, i); StatutTable > 0; EnregistrementSuivant(t, i)) ordre.push_back(NumeroEnregistrement(t));
      etat.push_back(std::move(ordre));
    }
  }
  return etat;
}

struct ChargementUnParUn {
  ChargementUnParUn() { ChargementEnBloc = false; }
  ~ChargementUnParUn() { ChargementEnBloc = true; }
};

// The bytes read record by record, then in bulk: refused by both, or the same indexes and
// written bytes. Whether they were read.
bool LuEnBlocCommeUnParUn(const std::vector<uint8_t>& Octets) {
  std::vector<std::vector<uint32_t>> unParUn;
  std::vector<uint8_t> relueUnParUn;
  bool luUnParUn;
  {
    ChargementUnParUn mode;
    luUnParUn = LireBase(Octets);
    if (luUnParUn) {
      unParUn = EtatDesIndex();
      relueUnParUn = EcrireBase();
    }
  }
  if (LireBase(Octets) != luUnParUn) {
    ADD_FAILURE() << (luUnParUn ? "refusé en bloc seulement" : "refusé un par un seulement");
    return false;
  }
  if (!luUnParUn) return false;
  EXPECT_EQ(EtatDesIndex(), unParUn);
  ComparerOctets(relueUnParUn, EcrireBase());
  return true;
}

}  // namespace

// The indexes sorted once at the end of each section give the order, the positions and the
// written bytes of records inserted one by one; the statistics recomputed in one pass too.
TEST_F(FichierBase, UneLectureEnBlocDonneLesIndexEtLesOctetsDUneLectureUnParUn) {
  for (bool ecole : {false, true}) {
    SCOPED_TRACE(ecole ? "école générée" : "base exemple");
    if (ecole)
      GenererEcole(ParametresEcole{50, 5});
    else
      RemplirBaseExemple();
    const std::vector<uint8_t> octets = EcrireBase();
    std::vector<std::vector<uint32_t>> unParUn;
    std::vector<uint8_t> relueUnParUn;
    {
      ChargementUnParUn mode;
      ASSERT_TRUE(LireBase(octets));
      unParUn = EtatDesIndex();
      relueUnParUn = EcrireBase();
    }
    ASSERT_TRUE(LireBase(octets));
    EXPECT_EQ(EtatDesIndex(), unParUn);
    const std::vector<uint8_t> relue = EcrireBase();
    ComparerOctets(relueUnParUn, relue);
    ComparerOctets(octets, relue);
  }
}

// A file whose links, services and assignments hold references the base cannot resolve, a
// reference to a record read later or to the record itself, or a repeated unique key, reads
// in bulk as it reads record by record: refused by both, or the same indexes and bytes.
TEST_F(FichierBase, DesReferencesDouteusesSeLisentEnBlocCommeUnParUn) {
  enum Valeur { Zero, Inconnue, SoiMeme, DuSuivant, CommeLePremier };
  struct Cas {
    const char* Nom;
    int32_t Section;
    uint32_t Decalage;
    uint32_t Longueur;
    Valeur Mise;
  };
  const Cas cas[] = {
      {"lien de période sans période", SectionRelationsPeriodeService, offsetof(TypeRelationPeriodeService, Periode), 4, Zero},
      {"lien de période, période inconnue", SectionRelationsPeriodeService, offsetof(TypeRelationPeriodeService, Periode), 4, Inconnue},
      {"lien de période, service inconnu", SectionRelationsPeriodeService, offsetof(TypeRelationPeriodeService, Service), 4, Inconnue},
      {"lien de période répété", SectionRelationsPeriodeService, offsetof(TypeRelationPeriodeService, Service), 8, CommeLePremier},
      {"identifiant répété", SectionRelationsPeriodeService, 0, 4, CommeLePremier},
      {"lien d'élève, lien inconnu", SectionRelationsEleveService, offsetof(TypeRelationEleveService, Lien), 4, Inconnue},
      {"lien d'élève, élève inconnu", SectionRelationsEleveService, offsetof(TypeRelationEleveService, Eleve), 4, Inconnue},
      {"lien d'élève répété", SectionRelationsEleveService, offsetof(TypeRelationEleveService, Eleve), 8, CommeLePremier},
      {"lien de devoir, devoir inconnu", SectionRelationsDevoirService, offsetof(TypeRelationDevoirService, Devoir), 4, Inconnue},
      {"lien de devoir répété", SectionRelationsDevoirService, offsetof(TypeRelationDevoirService, Devoir), 8, CommeLePremier},
      {"devoir, service inconnu", SectionDevoirs, offsetof(TypeDevoir, Service), 4, Inconnue},
      {"devoir, identifiant répété", SectionDevoirs, 0, 4, CommeLePremier},
      {"service rattaché à lui-même", SectionServices, offsetof(TypeService, Rattachement), 4, SoiMeme},
      {"service rattaché au suivant", SectionServices, offsetof(TypeService, Rattachement), 4, DuSuivant},
      {"service, parent lui-même", SectionServices, offsetof(TypeService, Parent), 4, SoiMeme},
      {"service, parent suivant", SectionServices, offsetof(TypeService, Parent), 4, DuSuivant},
      {"service, parent inconnu", SectionServices, offsetof(TypeService, Parent), 4, Inconnue},
      {"service répété", SectionServices, offsetof(TypeService, EstService), 52, CommeLePremier},
      {"appartenance, élève inconnu", SectionRelationsClasseEleve, offsetof(TypeRelationClasseEleve, Eleve), 4, Inconnue},
      {"élève répété", SectionEleves, 4, 60, CommeLePremier},
  };
  GenererEcole(ParametresEcole{25, 5});
  const std::vector<uint8_t> saine = EcrireBase();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint8_t> octets = saine;
    const uint32_t nombre = Cardinal(octets, 1166 + 4 * (SlotDeSection(c.Section) - 1));
    ASSERT_GE(nombre, 3u) << "section " << c.Section;
    const std::size_t taille = DescriptionSection(c.Section).Taille(1);
    const std::size_t debut = DebutSection(octets, c.Section);
    const std::size_t visee = debut + taille;  // the second record
    const uint32_t valeurs[] = {0, 0x7FFFFFF0u, Cardinal(octets, visee), Cardinal(octets, visee + taille)};
    if (c.Mise == CommeLePremier)
      std::memcpy(octets.data() + visee + c.Decalage, octets.data() + debut + c.Decalage, c.Longueur);
    else
      std::memcpy(octets.data() + visee + c.Decalage, &valeurs[c.Mise], 4);
    LuEnBlocCommeUnParUn(octets);
  }
}

namespace {

enum MiseNote { Repetee, Echangee, DevoirInconnu, EleveInconnu };

// Grade Note (from 0) of a written base damaged one way: given the assignment and student of
// the grade before, swapped with the next, or given an unknown assignment or student.
void AbimerNote(std::vector<uint8_t>& Octets, uint32_t Note, MiseNote Mise) {
  const std::size_t taille = sizeof(TypeNoteDEleve);
  uint8_t* note = Octets.data() + DebutSection(Octets, SectionNotesDEleve) + Note * taille;
  const uint32_t inconnu = 0x7FFFFFF0u;
  switch (Mise) {
    case Repetee: std::memcpy(note + offsetof(TypeNoteDEleve, Eleve), note - taille + offsetof(TypeNoteDEleve, Eleve), 8); break;
    case Echangee: std::swap_ranges(note, note + taille, note + taille); break;
    case DevoirInconnu: std::memcpy(note + offsetof(TypeNoteDEleve, Devoir), &inconnu, 4); break;
    case EleveInconnu: std::memcpy(note + offsetof(TypeNoteDEleve, Eleve), &inconnu, 4); break;
  }
}

}  // namespace

// Grades a file holds with a repeated (assignment, student) pair (inside a lot, at the end
// of a storage chunk, at the start of the next, the last grade), two grades swapped (across a
// chunk's end or inside one), an unknown assignment or student: read in bulk as record by
// record, refused by both or the same indexes and bytes.
TEST_F(FichierBase, DesNotesDouteusesSeLisentEnBlocCommeUneParUne) {
  struct Cas {
    const char* Nom;
    uint32_t Note;  // from 0
    MiseNote Faite;
  };
  GenererEcole(ParametresEcole{25, 5});
  const std::vector<uint8_t> saine = EcrireBase();
  const uint32_t nombre = Cardinal(saine, 1166 + 4 * (SlotDeSection(SectionNotesDEleve) - 1));
  const uint32_t parBloc = EnregistrementsParBlocTable(TableNotesDEleve);
  ASSERT_GT(nombre, 2 * parBloc + 10);
  const Cas cas[] = {
      {"note répétée dans un lot", 5, Repetee},
      {"note répétée en fin de bloc", parBloc - 1, Repetee},
      {"note répétée en début de bloc", parBloc, Repetee},
      {"dernière note répétée", nombre - 1, Repetee},
      {"notes échangées de part et d'autre d'une fin de bloc", parBloc - 1, Echangee},
      {"notes échangées dans un lot", 700, Echangee},
      {"note d'un devoir inconnu", parBloc + 3, DevoirInconnu},
      {"note d'un élève inconnu", 2 * parBloc, EleveInconnu},
  };
  ASSERT_EQ(DescriptionSection(SectionNotesDEleve).Taille(1), sizeof(TypeNoteDEleve));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint8_t> octets = saine;
    AbimerNote(octets, c.Note, c.Faite);
    EXPECT_EQ(LuEnBlocCommeUnParUn(octets), c.Faite != Repetee);
  }
}

// The check of a save keeps no grade while their keys come in increasing order, and stores
// them when the order does not tell: grades repeated (inside one of its lots of 4,096, across
// two, the last, two grades apart), swapped, of unknown assignments or students (two of them
// on one assignment making a pair) are judged as a read judges them, the open base untouched.
TEST_F(FichierBase, LeControleDUneSauvegardeJugeLesNotesCommeUneLecture) {
  GenererEcole(ParametresEcole{25, 5});
  const std::vector<uint8_t> saine = EcrireBase();
  const uint32_t nombre = Cardinal(saine, 1166 + 4 * (SlotDeSection(SectionNotesDEleve) - 1));
  ASSERT_GT(nombre, 4096u + 10);
  const std::size_t notes = DebutSection(saine, SectionNotesDEleve);
  const auto devoir = [&](uint32_t Note) { return Cardinal(saine, notes + Note * sizeof(TypeNoteDEleve) + offsetof(TypeNoteDEleve, Devoir)); };
  ASSERT_EQ(devoir(300), devoir(301));
  const std::vector<std::pair<MiseNote, uint32_t>> sans = {};
  const struct {
    const char* Nom;
    std::vector<std::pair<MiseNote, uint32_t>> Mises;
  } cas[] = {
      {"saine", sans},
      {"note répétée dans un lot", {{Repetee, 5}}},
      {"note répétée au début d'un lot", {{Repetee, 4096}}},
      {"note répétée à la fin d'un lot", {{Repetee, 4095}}},
      {"dernière note répétée", {{Repetee, nombre - 1}}},
      {"notes échangées", {{Echangee, 700}}},
      {"notes échangées puis répétées", {{Echangee, 700}, {Repetee, 702}}},
      {"note d'un devoir inconnu", {{DevoirInconnu, 4100}}},
      {"note d'un élève inconnu", {{EleveInconnu, 300}}},
      {"deux élèves inconnus d'un même devoir", {{EleveInconnu, 300}, {EleveInconnu, 301}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint8_t> octets = saine;
    for (const auto& [mise, note] : c.Mises) AbimerNote(octets, note, mise);
    ASSERT_TRUE(LireBase(saine));
    const OctetsBruts image = ImageBase();
    const bool controle = BaseRelisible(octets.data(), octets.size());
    ComparerOctets(image, ImageBase());
    EXPECT_EQ(controle, LireBase(octets));
  }
}

namespace {

// A written school's bytes damaged one way, and whether a read takes them.
struct FichierAbime {
  const char* Nom;
  std::function<void(std::vector<uint8_t>&)> Abimer;
  bool Lu;
};

// Records added at the end of a section of a written base, its count in the header raised.
void AjouterALaSection(std::vector<uint8_t>& Octets, int32_t Section, const std::vector<uint8_t>& Enregistrements,
                       uint32_t Nombre) {
  const std::size_t fin = DebutSection(Octets, Section + 1);
  Octets.insert(Octets.begin() + static_cast<std::ptrdiff_t>(fin), Enregistrements.begin(), Enregistrements.end());
  const std::size_t compteur = 1166 + 4 * (SlotDeSection(Section) - 1);
  const uint32_t n = Cardinal(Octets, compteur) + Nombre;
  std::memcpy(Octets.data() + compteur, &n, 4);
}

// Two links of a formation to subjects that were deleted, as an older deletion of subjects left
// them: written with subject 0, the same formation and flag.
void AjouterLiensDeMatieresSupprimees(std::vector<uint8_t>& Octets) {
  const uint32_t formation = 0x7000;
  std::vector<uint8_t> liens(2 * sizeof(TypeRelationMatiereMEF), 0);
  for (uint32_t k = 0; k < 2; ++k) {
    uint8_t* lien = liens.data() + k * sizeof(TypeRelationMatiereMEF);
    const uint32_t identifiant = 0x7100 + k;
    std::memcpy(lien + offsetof(TypeRelationMatiereMEF, Identifiant), &identifiant, 4);
    std::memcpy(lien + offsetof(TypeRelationMatiereMEF, MEF), &formation, 4);
    lien[offsetof(TypeRelationMatiereMEF, Drapeau)] = 2;
  }
  AjouterALaSection(Octets, SectionRelationsMatiereMEF, liens, 2);
  std::vector<uint8_t> mef(sizeof(TypeMEF), 0);
  std::memcpy(mef.data(), &formation, 4);
  AjouterALaSection(Octets, SectionMEF, mef, 1);
}

// The damaged files a read-back must judge as a read does: a generated school as written, the
// same with a grade repeated, grades of unknown students or assignments, a repeated student or
// service, links of a formation to deleted subjects.
std::vector<FichierAbime> FichiersDeRelecture(const std::vector<uint8_t>& Saine) {
  const std::size_t note = DescriptionSection(SectionNotesDEleve).Taille(1);
  const std::size_t notes = DebutSection(Saine, SectionNotesDEleve) + 40 * note;
  const auto copier = [](std::vector<uint8_t>& b, std::size_t Vers, std::size_t De, std::size_t Longueur) {
    std::memcpy(b.data() + Vers, b.data() + De, Longueur);
  };
  const uint32_t inconnu = 0x7FFFFFF0u;
  return {
      {"saine", [](std::vector<uint8_t>&) {}, true},
      {"note répétée",
       [=](std::vector<uint8_t>& b) {
         copier(b, notes + offsetof(TypeNoteDEleve, Eleve), notes - note + offsetof(TypeNoteDEleve, Eleve), 8);
       },
       false},
      {"note d'un élève inconnu",
       [=](std::vector<uint8_t>& b) { std::memcpy(b.data() + notes + offsetof(TypeNoteDEleve, Eleve), &inconnu, 4); },
       true},
      {"note d'un devoir inconnu",
       [=](std::vector<uint8_t>& b) { std::memcpy(b.data() + notes + offsetof(TypeNoteDEleve, Devoir), &inconnu, 4); },
       true},
      {"élève répété",
       [=](std::vector<uint8_t>& b) {
         const std::size_t debut = DebutSection(b, SectionEleves);
         copier(b, debut + DescriptionSection(SectionEleves).Taille(1) + 4, debut + 4, 60);
       },
       false},
      {"service répété",
       [=](std::vector<uint8_t>& b) {
         const std::size_t debut = DebutSection(b, SectionServices);
         const auto champ = offsetof(TypeService, EstService);
         copier(b, debut + DescriptionSection(SectionServices).Taille(1) + champ, debut + champ, 52);
       },
       false},
      {"liens d'une formation à des matières supprimées", AjouterLiensDeMatieresSupprimees, true},
  };
}

}  // namespace

// The read-back of a save: a read whose non-unique indexes wait for their first use refuses
// what a read refuses and otherwise leaves the same records, statistics and index orders; with
// the assignments' statistics left out too, it still refuses what a read refuses.
TEST_F(FichierBase, UneRelectureLitEtRefuseCommeUneLecture) {
  GenererEcole(ParametresEcole{25, 5});
  const std::vector<uint8_t> saine = EcrireBase();
  const std::vector<FichierAbime> cas = FichiersDeRelecture(saine);
  for (const FichierAbime& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint8_t> octets = saine;
    c.Abimer(octets);
    const bool lu = LireBase(octets);
    EXPECT_EQ(lu, c.Lu);
    std::vector<std::vector<uint32_t>> index;
    std::vector<uint8_t> relue;
    if (lu) {
      index = EtatDesIndex();
      relue = EcrireBase();
    }
    IndexALaDemande = true;
    const bool luALaDemande = LireBase(octets);
    IndexALaDemande = false;
    ASSERT_EQ(luALaDemande, lu);
    if (lu) {
      EXPECT_EQ(EtatDesIndex(), index);
      ComparerOctets(relue, EcrireBase());
    }
    IndexALaDemande = true;
    StatistiquesDevoirsOmises = true;
    const bool luSansStatistiques = LireBase(octets);
    IndexALaDemande = false;
    StatistiquesDevoirsOmises = false;
    EXPECT_EQ(luSansStatistiques, lu);
  }
}

// The save's check of a written file: on each damaged file of the read-back's table, and on
// files whose header, version or counts a read refuses, it refuses what a read refuses and takes
// what a read takes; the open base (its tables, its header, the state a read sets) stays as it was.
TEST_F(FichierBase, LeControleDUnEnregistrementRefuseCeQuUneLectureRefuse) {
  GenererEcole(ParametresEcole{25, 5});
  const std::vector<uint8_t> saine = EcrireBase();
  std::vector<FichierAbime> cas = FichiersDeRelecture(saine);
  const auto nombre = [](int32_t Section, uint8_t Octet) {
    return [=](std::vector<uint8_t>& b) { b[1166 + 4 * (SlotDeSection(Section) - 1) + 3] = Octet; };
  };
  cas.push_back({"vide", [](std::vector<uint8_t>& b) { b.clear(); }, false});
  cas.push_back({"en-tête tronquée", [](std::vector<uint8_t>& b) { b.resize(1000); }, false});
  cas.push_back({"section tronquée", [](std::vector<uint8_t>& b) { b.resize(b.size() - 5); }, false});
  cas.push_back({"version plus récente", [](std::vector<uint8_t>& b) { b[8] = 2; }, false});
  cas.push_back({"longueur de chaîne d'en-tête", [](std::vector<uint8_t>& b) { b[68] = 41; }, false});
  cas.push_back({"nombre trop grand", nombre(SectionNotesDEleve, 0x10), false});
  cas.push_back({"nombre négatif", nombre(SectionEleves, 0x80), false});
  const auto courants = [] {
    std::vector<uint32_t> numeros;
    for (int32_t s = 1; s <= NombreSections; ++s)
      numeros.push_back(TamponSection(s) != nullptr ? NumeroEnregistrement(TamponSection(s)) : 0);
    return numeros;
  };
  for (const FichierAbime& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint8_t> octets = saine;
    c.Abimer(octets);
    ASSERT_TRUE(LireBase(saine));
    // The open base differs from the file checked: its header, a counter, a student.
    IdentifiantBase ^= 0x5555;
    NomBaseOrigine = "Autre.kal";
    AnneeScolaire = "2031-2032";
    EcartHaut = 7;
    DerniersIdentifiants[SlotDeSection(SectionEleves)] += 10;
    AllerAEnregistrement(TableEleves, 3);
    TableEleves->Nom = "Changé";
    ModifierEnregistrement(TableEleves);
    AllerAEnregistrement(TableNotesDEleve, 40);
    const std::vector<uint32_t> numeros = courants();
    const OctetsBruts avant = ImageBase();
    const uint32_t professeur = ProfesseurCourant;
    const bool mono = BaseMonoProfesseur;
    const bool principal = EstProfesseurPrincipal;
    Interaction.Messages.clear();
    const bool controle = BaseRelisible(octets.data(), octets.size());
    EXPECT_TRUE(Interaction.Messages.empty());
    EXPECT_FALSE(EchecChargement);
    EXPECT_EQ(courants(), numeros);
    ComparerOctets(avant, ImageBase());
    EXPECT_EQ(ProfesseurCourant, professeur);
    EXPECT_EQ(BaseMonoProfesseur, mono);
    EXPECT_EQ(EstProfesseurPrincipal, principal);
    EXPECT_EQ(controle, LireBase(octets));
    EXPECT_EQ(controle, c.Lu);
  }
}

// Grades stored out of index order (deleted, then added back into the freed numbers in
// reverse) and grades of an assignment whose record is gone: the section holds every grade in
// index 1 order, its references turned into identifiers as a move to each record gives them.
TEST_F(FichierBase, LesNotesSontEcritesDansLOrdreDeLIndexAvecLesIdentifiants) {
  GenererEcole(ParametresEcole{50, 7});
  const std::vector<TypeNoteDEleve> retirees = RemanierNotes();
  ASSERT_GT(retirees.size(), 600u);
  AllerAEnregistrement(TableDevoirs, retirees[5].Devoir);
  SupprimerEnregistrement(TableDevoirs);
  AllerAEnregistrement(TableNotesDEleve, 17);
  const TypeNoteDEleve courante = *TableNotesDEleve;

  const auto identifiant = [](void* Table, uint32_t Numero) {
    AllerAEnregistrement(Table, Numero);
    uint32_t id = 0;  // a record's identifier comes first
    if (Numero != 0 && StatutTable == StatutTrouve) std::memcpy(&id, Table, sizeof id);
    return id;
  };
  std::vector<TypeNoteDEleve> attendues;
  for (PremierEnregistrement(TableNotesDEleve, 1); StatutTable > 0; EnregistrementSuivant(TableNotesDEleve, 1))
    attendues.push_back(*TableNotesDEleve);
  bool orphelines = false;
  for (TypeNoteDEleve& r : attendues) {
    orphelines |= r.Devoir == retirees[5].Devoir;
    r.Devoir = identifiant(TableDevoirs, r.Devoir);
    r.Eleve = identifiant(TableEleves, r.Eleve);
  }
  ASSERT_TRUE(orphelines);
  AllerAEnregistrement(TableNotesDEleve, 17);

  const std::vector<uint8_t> octets = EcrireBase();
  ASSERT_EQ(Cardinal(octets, 1166 + 4 * (SlotDeSection(SectionNotesDEleve) - 1)), attendues.size());
  const std::size_t debut = DebutSection(octets, SectionNotesDEleve);
  ASSERT_LE(debut + attendues.size() * sizeof(TypeNoteDEleve), octets.size());
  for (std::size_t k = 0; k < attendues.size(); ++k)
    ASSERT_EQ(std::memcmp(octets.data() + debut + k * sizeof(TypeNoteDEleve), &attendues[k], sizeof(TypeNoteDEleve)), 0)
        << "note " << k;
  EXPECT_EQ(NumeroEnregistrement(TableNotesDEleve), 17u);
  EXPECT_EQ(std::memcmp(TableNotesDEleve, &courante, sizeof courante), 0);
}

// A whole section written during a save (its records read where they are stored, their
// references turned into identifiers through the save's arrays) gives the bytes, the tables'
// current records and buffers and the status of the same records written one by one from
// the list of them: with free numbers, references to deleted records (the last of its table
// too), references to the table itself, and each referenced table on a live record, on none
// or on a deleted one, its buffer holding other bytes.
TEST_F(FichierBase, UneSectionEntiereSEcritCommeSesEnregistrementsUnParUn) {
  struct Suppression {
    int32_t Section;
    bool Dernier;  // else the third record
  };
  const Suppression suppressions[] = {
      {SectionEleves, false},         {SectionEleves, true},    {SectionDevoirs, false},
      {SectionDevoirs, true},         {SectionServices, false}, {SectionRelationsPeriodeService, false},
      {SectionRelationsPeriodeService, true}, {SectionClasses, false}, {SectionMatieres, true},
  };
  for (const bool ecole : {false, true}) {
    SCOPED_TRACE(ecole ? "école générée" : "base exemple");
    if (ecole) {
      GenererEcole(ParametresEcole{50, 3, true});
      // Comments come in several lots.
      ASSERT_GT(NombreEnregistrements(TableAppreciations), 600u);
    } else {
      RemplirBaseExemple();
    }
    // A first save leaves the save's arrays sized for the tables before the deletions.
    EcrireBase();
    std::array<uint32_t, NombreSections> supprime{};
    for (const Suppression& d : suppressions) {
      void* t = TamponSection(d.Section);
      if (NombreEnregistrements(t) < 4) continue;  // the example base's small tables
      const uint32_t n = d.Dernier ? NumeroMaximalTable(t) : 3;
      AllerAEnregistrement(t, n);
      ASSERT_EQ(StatutTable, StatutTrouve) << "section " << d.Section;
      SupprimerEnregistrement(t);
      supprime[static_cast<std::size_t>(d.Section - 1)] = n;
    }
    // The records one by one: identifiers on index 1, services by position on index 2,
    // grades by record number.
    std::vector<TypeTableauIndices> listes(NombreSections);
    for (int32_t s = 1; s <= NombreSections; ++s) {
      void* t = TamponSection(s);
      TypeTableauIndices& l = listes[static_cast<std::size_t>(s - 1)];
      InitialiserEnsemble(l);
      if (s == SectionServices) {
        for (uint32_t p = 1; p <= NombreEnregistrements(t); ++p) AjouterElementEnFin(p, l);
        continue;
      }
      for (PremierEnregistrement(t, 1); StatutTable > 0; EnregistrementSuivant(t, 1))
        AjouterElementEnFin(s == SectionNotesDEleve ? NumeroEnregistrement(t) : Cardinal(t), l);
    }
    // Each table on a live record, none or a deleted one (its buffer filled with other bytes),
    // by turns.
    const auto placer = [&](int Tour) {
      for (int32_t s = 1; s <= NombreSections; ++s) {
        void* t = TamponSection(s);
        const int sorte = (s + Tour) % 3;
        const uint32_t mort = supprime[static_cast<std::size_t>(s - 1)];
        AllerAEnregistrement(t, sorte == 0 ? 1 : sorte == 1 || mort == 0 ? 0 : mort);
        if (StatutTable != StatutTrouve) std::memset(t, 0xA5, DescriptionSection(s).TailleEnregistrement);
      }
      StatutTable = StatutAucun;
    };
    // By section, its table's current record then its buffer; the status last.
    const auto etat = [] {
      std::vector<std::vector<uint8_t>> e;
      for (int32_t s = 1; s <= NombreSections; ++s) {
        const auto* t = static_cast<const uint8_t*>(TamponSection(s));
        std::vector<uint8_t>& table = e.emplace_back(t, t + DescriptionSection(s).TailleEnregistrement);
        const uint32_t n = NumeroEnregistrement(TamponSection(s));
        table.insert(table.begin(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n + 1));
      }
      e.push_back({static_cast<uint8_t>(StatutTable)});
      return e;
    };
    const auto ecrire = [](int32_t Section, const TypeTableauIndices* Liste) {
      std::vector<uint8_t> octets;
      TFluxEcriture flux(octets);
      const IdentifiantsDeSauvegarde identifiants;
      DescriptionSection(Section).Ecrire(flux, Liste);
      flux.Vider();
      return octets;
    };
    for (int tour = 0; tour < 3; ++tour)
      for (int32_t s = 1; s <= NombreSections; ++s) {
        SCOPED_TRACE(testing::Message() << "section " << s << ", tour " << tour);
        placer(tour);
        const std::vector<uint8_t> entiere = ecrire(s, nullptr);
        const std::vector<std::vector<uint8_t>> apresEntiere = etat();
        placer(tour);
        const std::vector<uint8_t> unParUn = ecrire(s, &listes[static_cast<std::size_t>(s - 1)]);
        const std::vector<std::vector<uint8_t>> apresUnParUn = etat();
        for (std::size_t k = 0; k < apresUnParUn.size(); ++k)
          EXPECT_EQ(apresUnParUn[k], apresEntiere[k]) << (k < static_cast<std::size_t>(NombreSections) ? "table de la section " : "statut ") << k + 1;
        const auto nombre = static_cast<int32_t>(NombreEnregistrements(TamponSection(s)));
        ASSERT_EQ(static_cast<int64_t>(entiere.size()), DescriptionSection(s).Taille(nombre));
        ASSERT_EQ(unParUn.size(), entiere.size());
        const auto difference = std::mismatch(unParUn.begin(), unParUn.end(), entiere.begin()).first;
        EXPECT_TRUE(difference == unParUn.end())
            << "enregistrement " << (difference - unParUn.begin()) / DescriptionSection(s).Taille(1) << ", octet "
            << (difference - unParUn.begin()) % DescriptionSection(s).Taille(1);
      }
    for (TypeTableauIndices& l : listes) LibererEnsemble(l);
  }
}

TEST_F(FichierBase, LesReferencesSontEcritesEnIdentifiantsEtRelues) {
  RemplirBaseExemple();
  std::vector<uint8_t> octets = EcrireBase();
  // Students in identifier order: 231 (Maïwenn, class 2nde B id 52) before 232 (Yann, 2nde A id 51).
  std::size_t eleves = DebutSection(octets, SectionEleves);
  EXPECT_EQ(Cardinal(octets, eleves), 231u);
  EXPECT_EQ(Cardinal(octets, eleves + 116), 52u);
  EXPECT_EQ(Cardinal(octets, eleves + 160 + 116), 51u);
  // Absences sit in section 43 with their count in slot 42; the reason is written as its
  // identifier, like the student.
  std::size_t absences = DebutSection(octets, SectionAbsences);
  EXPECT_EQ(Cardinal(octets, 1166 + 4 * 41), 1u);
  EXPECT_EQ(Cardinal(octets, absences + 4), 231u);
  EXPECT_EQ(Cardinal(octets, absences + 8), 411u);
  // The grade of a sub-service's assignment refers to the assignment's identifier 312.
  std::size_t notes = DebutSection(octets, SectionNotesDEleve);
  EXPECT_EQ(Cardinal(octets, notes + 8), 311u);
  EXPECT_EQ(Cardinal(octets, notes + 12 + 8), 312u);

  ASSERT_TRUE(LireBase(octets));
  // After reading, references are record numbers again: the class with identifier 51.
  ChercherParIdentifiant(TableEleves, 232);
  uint32_t classe = TableEleves->Annees[1].Classe;
  AllerAEnregistrement(TableClasses, classe);
  EXPECT_EQ(TableClasses->Identifiant, 51u);
  // A service's parent is its own record number; a sub-service's, its service's.
  ChercherParIdentifiant(TableServices, 281);
  uint32_t service = NumeroEnregistrement(TableServices);
  EXPECT_EQ(TableServices->Parent, service);
  ChercherParIdentifiant(TableServices, 282);
  EXPECT_EQ(TableServices->Parent, service);
  EXPECT_EQ(DerniersIdentifiants[SlotDeSection(SectionAbsences)], 1043);
  EXPECT_EQ(DerniersIdentifiantsOrigine[SlotDeSection(SectionAbsences)], 1043);
}

TEST_F(FichierBase, UneCopieProfesseurStockeSesElevesEnFormeCompacte) {
  RemplirBaseExemple();
  EstCopieProfesseur = true;
  ProfesseurCourant = 1;  // record 1: Anne Martin, identifier 41
  std::vector<uint8_t> octets = EcrireBase();
  EXPECT_EQ(static_cast<int64_t>(octets.size()), TailleBasePrevue());
  EXPECT_EQ(octets[4 + 8], 41);
  std::size_t eleves = DebutSection(octets, SectionEleves);
  EXPECT_EQ(DebutSection(octets, SectionTelephonesEleve) - eleves, 2u * 140u);
  EXPECT_EQ(Cardinal(octets, eleves + 64), 52u);  // the current class follows the names

  ASSERT_TRUE(LireBase(octets));
  EXPECT_TRUE(EstCopieProfesseur);
  EXPECT_EQ(IdentifiantProprietaire, 41u);
  EXPECT_EQ(ProfesseurCourant, 1u);
  ChercherParIdentifiant(TableEleves, 232);
  EXPECT_EQ(TableEleves->Prenoms.Vue(), "Yann");
  EXPECT_EQ(TableEleves->NumeroExterne, 0u);  // not carried by copies
  EXPECT_EQ(TableEleves->Responsable, 0u);
  // Classes read while a teacher owns the base come out extracted; from then on the copy is stable.
  ChercherParIdentifiant(TableClasses, 51);
  EXPECT_EQ(TableClasses->Extraite, 1);
  std::vector<uint8_t> relue = EcrireBase();
  ASSERT_TRUE(LireBase(relue));
  ComparerOctets(relue, EcrireBase());
}

TEST_F(FichierBase, UneVersionPlusRecenteEstRefusee) {
  struct Cas {
    uint16_t Version[4];
    bool Accepte;
  };
  const Cas cas[] = {{{1, 1, 1, 4}, true}, {{1, 1, 1, 99}, true}, {{1, 1, 2, 0}, false}, {{1, 2, 0, 0}, false}};
  ReinitialiserEtat();
  CreerToutesTables();
  std::vector<uint8_t> modele = EcrireBase();
  for (const Cas& c : cas) {
    std::vector<uint8_t> octets = modele;
    for (int i = 0; i < 4; ++i) {
      octets[4 + 2 * i] = static_cast<uint8_t>(c.Version[i]);
      octets[5 + 2 * i] = static_cast<uint8_t>(c.Version[i] >> 8);
    }
    Interaction.Messages.clear();
    EXPECT_EQ(LireBase(octets), c.Accepte) << c.Version[2] << "." << c.Version[3];
    if (c.Accepte) {
      EXPECT_TRUE(Interaction.Messages.empty());
    } else {
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages[0],
                QStringLiteral("Cette base est issue d'une version du logiciel plus récente !\r\nVeuillez installer une "
                               "mise à jour de votre application si vous voulez impérativement lire ce fichier."));
      EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
      EXPECT_TRUE(EchecChargement);
    }
  }
  uint32_t erreurs = 0;
  std::vector<uint8_t> recente = modele;
  recente[8] = 2;
  TFluxLecture flux(recente);
  Interaction.Messages.clear();
  ContexteLecture contexte;
  EXPECT_FALSE(LireEnteteBase(flux, contexte, true, erreurs));
  EXPECT_EQ(erreurs, static_cast<uint32_t>(ErreurVersionRecente));
  EXPECT_TRUE(Interaction.Messages.empty());
}

// A header of an older layout, byte by byte.
struct EnteteAncienne {
  uint16_t Version[4];
  std::size_t TailleAttendue;
};

TEST_F(FichierBase, LesEntetesAnciennesSontConverties) {
  const EnteteAncienne cas[] = {
      {{1, 0, 3, 9}, 1682 - 79 - 12},  // counter blocks of 164 bytes
      {{1, 0, 4, 2}, 1682 - 79},       // the edge case: 79 bytes shorter
      {{1, 0, 6, 0}, 1682 - 50 - 13 - 4 - 12},
      {{1, 0, 9, 0}, 1682 - 13 - 4},
      {{1, 1, 0, 2}, 1682 - 13 - 4},
      {{1, 1, 0, 3}, 1682 - 4},
      {{1, 1, 1, 0}, 1682},
  };
  for (const EnteteAncienne& c : cas) {
    SCOPED_TRACE(std::to_string(c.Version[1]) + "." + std::to_string(c.Version[2]) + "." + std::to_string(c.Version[3]));
    std::vector<uint8_t> octets = ConstruireEnteteAncienne(c.Version);
    ASSERT_EQ(octets.size(), c.TailleAttendue);
    ReinitialiserEtat();
    MasquerAutresProfs = 9;  // options a file does not store keep their value
    MoyenneParSousMatiere = 9;
    CreerToutesTables();
    TFluxLecture flux(octets);
    uint32_t erreurs = 0;
    ContexteLecture contexte;
    ASSERT_TRUE(LireEnteteBase(flux, contexte, false, erreurs));
    EXPECT_EQ(flux.Position(), octets.size());
    bool troisMots = c.Version[2] < 5 && c.Version[1] == 0;
    EXPECT_EQ(contexte.Version.d, troisMots ? 0 : c.Version[3]);
    EXPECT_EQ(IdentifiantBase, 777);
    EXPECT_EQ(EcartBas, 6);
    EXPECT_EQ(NomFichierDOS, 1);
    EXPECT_EQ(MasquerAutresProfs, troisMots ? 9 : 1);
    EXPECT_EQ(MoyenneParSousMatiere, contexte.AnterieureA(1, 0, 10, 0) ? 9 : 1);
    EXPECT_EQ(NomBaseOrigine.Vue(), "Origine.kal");
    EXPECT_EQ(NomEtablissement.EnQString(), QStringLiteral("Collège"));
    EXPECT_EQ(AnneeScolaire.Vue(), "2022-2023");
    EXPECT_EQ(EnTeteDocuments[619], 0x11);
    EXPECT_EQ(EnTeteDocuments[620], contexte.AnterieureA(1, 1, 1, 0) ? 0 : 0x11);
    if (contexte.AnterieureA(1, 0, 4, 0)) {
      EXPECT_EQ(DerniersIdentifiants[1], 0);
      EXPECT_EQ(DerniersIdentifiants[2], 101);
      EXPECT_EQ(DerniersIdentifiants[42], 141);
      EXPECT_EQ(DerniersIdentifiants[43], 0);
    } else if (contexte.AnterieureA(1, 0, 7, 0)) {
      EXPECT_EQ(DerniersIdentifiants[1], 101);
      EXPECT_EQ(DerniersIdentifiants[42], 142);
      EXPECT_EQ(DerniersIdentifiants[43], 0);
    } else {
      EXPECT_EQ(DerniersIdentifiants[43], 143);
    }
    EXPECT_EQ(DerniersIdentifiantsOrigine[2], contexte.AnterieureA(1, 0, 4, 0) ? 201 : 202);
    EXPECT_TRUE(LireTablesBase(flux, contexte));
    EXPECT_TRUE(Interaction.Messages.empty());
  }
}

// The save's check of a file of an older version runs its conversions on tables of its own: the
// open base is not marked modified.
TEST_F(FichierBase, LeControleDUneBaseAncienneNeMarquePasLaBaseOuverte) {
  static int marques = 0;
  RemplirBaseExemple();
  for (const auto& v : {std::array<uint16_t, 4>{1, 0, 3, 9}, std::array<uint16_t, 4>{1, 0, 9, 0}}) {
    SCOPED_TRACE(std::to_string(v[2]));
    const uint16_t version[4] = {v[0], v[1], v[2], v[3]};
    const std::vector<uint8_t> ancienne = ConstruireEnteteAncienne(version);
    marques = 0;
    FixerMarquageBase([] { ++marques; });
    const OctetsBruts avant = ImageBase();
    EXPECT_TRUE(BaseRelisible(ancienne.data(), ancienne.size()));
    FixerMarquageBase(nullptr);
    EXPECT_EQ(marques, 0);
    ComparerOctets(avant, ImageBase());
  }
  // An edit under way that commits nothing is still not marked.
  marques = 0;
  FixerMarquageBase([] { ++marques; });
  {
    EditionBase edition;
    const uint16_t version[4] = {1, 0, 3, 9};
    const std::vector<uint8_t> ancienne = ConstruireEnteteAncienne(version);
    EXPECT_TRUE(BaseRelisible(ancienne.data(), ancienne.size()));
  }
  EXPECT_EQ(marques, 0);
  FixerMarquageBase(nullptr);
}

TEST_F(FichierBase, UnFichierAbimeNEstPasCharge) {
  RemplirBaseExemple();
  const std::vector<uint8_t> valide = EcrireBase();
  std::size_t classes = DebutSection(valide, SectionClasses);
  struct Cas {
    const char* Nom;
    std::vector<uint8_t> Octets;
  };
  std::vector<Cas> cas;
  cas.push_back({"vide", {}});
  cas.push_back({"en-tête tronquée", std::vector<uint8_t>(valide.begin(), valide.begin() + 1000)});
  cas.push_back({"section tronquée", std::vector<uint8_t>(valide.begin(), valide.end() - 5)});
  {
    std::vector<uint8_t> o = valide;
    o[1166 + 4 * (SectionNotesDEleve - 1) + 3] = 0x10;  // 268 million grades announced
    cas.push_back({"nombre trop grand", o});
  }
  {
    std::vector<uint8_t> o = valide;
    o[1166 + 4 * (SectionEleves - 1) + 3] = 0x80;  // negative count
    cas.push_back({"nombre négatif", o});
  }
  {
    std::vector<uint8_t> o = valide;
    o[classes + 6] = 17;  // the class name holds 16 characters
    cas.push_back({"longueur de chaîne", o});
  }
  {
    std::vector<uint8_t> o = valide;
    o[68] = 41;  // NomBaseOrigine holds 40 characters
    cas.push_back({"longueur de chaîne d'en-tête", o});
  }
  {
    std::vector<uint8_t> o = valide;
    o[classes + 64] = o[classes];  // two classes with the same identifier
    o[classes + 65] = o[classes + 1];
    cas.push_back({"identifiant en double", o});
  }
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Interaction.Messages.clear();
    EXPECT_FALSE(LireBase(c.Octets));
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], ChargementImpossible);
    EXPECT_EQ(Interaction.Genres[0], GenreAlerte);
    EXPECT_TRUE(EchecChargement);
  }
  // Nothing of a refused section stays loaded.
  EXPECT_EQ(TableEleves, nullptr);
  EXPECT_EQ(TableClasses, nullptr);
}

// Random mutations of a small valid base: the reader either loads it or refuses it with one
// message, and never reads outside the file (the sanitizers watch).
TEST_F(FichierBase, DesMutationsAleatoiresNeFontQueRefuserLaBase) {
  RemplirBaseExemple();
  const std::vector<uint8_t> valide = EcrireBase();
  std::mt19937 hasard(20240914u);
  int refusees = 0;
  constexpr int essais = 600;
  for (int essai = 0; essai < essais; ++essai) {
    std::vector<uint8_t> o = valide;
    int sorte = essai % 4;
    if (sorte == 0) {
      o.resize(std::uniform_int_distribution<std::size_t>(0, o.size())(hasard));
    } else {
      int mutations = std::uniform_int_distribution<int>(1, 8)(hasard);
      for (int m = 0; m < mutations; ++m) {
        // Counts and the header are where damage matters most: aim there half the time.
        std::size_t fin = (m % 2 == 0) ? 1682 : o.size();
        std::size_t i = std::uniform_int_distribution<std::size_t>(0, fin - 1)(hasard);
        o[i] = sorte == 1 ? static_cast<uint8_t>(hasard()) : static_cast<uint8_t>(o[i] ^ (1u << (hasard() % 8)));
      }
    }
    Interaction.Messages.clear();
    if (!LireBase(o)) {
      ++refusees;
      EXPECT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_TRUE(EchecChargement);
    } else {
      EXPECT_TRUE(Interaction.Messages.empty());
    }
  }
  EXPECT_GT(refusees, essais / 6);
}

// The readers follow the context they are given, not the state of the open base.
TEST_F(FichierBase, LesLecteursSuiventLeContexteEtNonLEtatDeLaBaseOuverte) {
  RemplirBaseExemple();
  const std::vector<uint8_t> premiere = EcrireBase();
  ReinitialiserEtat();
  CreerToutesTables();
  ModeCopieProfesseur = true;
  ModeConversion = true;
  TFluxLecture flux(premiere);
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  const bool lue = LireEnteteBase(flux, contexte, false, erreurs) && LireTablesBase(flux, contexte);
  ModeCopieProfesseur = false;
  ModeConversion = false;
  ASSERT_TRUE(lue);
  EXPECT_EQ(IdentifiantBase, 4321);  // a merged header would have left it
  ComparerOctets(premiere, EcrireBase());
}

TEST_F(FichierBase, UneFusionSeLitParLeContexteSansLeModeDeLaBaseOuverte) {
  RemplirBaseExemple();
  CreerTableCorrespondances();
  auto classe = Zero<TypeClasse>();
  classe.Identifiant = 900;
  classe.Nom = "2nde B";  // the school's class 52
  std::vector<uint8_t> octets(sizeof classe);
  std::memcpy(octets.data(), &classe, sizeof classe);
  const uint32_t avant = NombreClasses();
  ASSERT_FALSE(ModeCopieProfesseur);
  TFluxLecture flux(octets);
  DescriptionSection(SectionClasses).Lire(flux, 1, ContexteLecture{VersionCourante, true});
  EXPECT_EQ(NombreClasses(), avant);  // a merge adds no class
  uint32_t id = 900;
  EXPECT_TRUE(TraduireIdentifiant(id, SectionClasses));
  EXPECT_EQ(id, 52u);
  DetruireTableCorrespondances();
}

// The conversions that a read runs, in the table's order, by the version and the mode read.
TEST(ConversionsLecture, LesEtapesDuesSelonLaVersionEtLeMode) {
  struct Cas {
    ContexteLecture Contexte;
    std::vector<std::string> Etapes;
  };
  const std::string p = "PeriodesParDefaut", civ = "CivilitesParDefaut", seq = "SequencesAbsenceParDefaut",
                    srv = "ServicesCorriges", lp = "LiensPeriodesServices", dev = "DevoirsAncienneBase",
                    liens = "LiensAncienneBase", gc = "RelationsGroupeClasse", prop = "StatistiquesProprietaire",
                    ec = "StatistiquesEcartis";
  const Cas cas[] = {
      {{{1, 0, 1, 0}}, {p, civ, seq, lp, liens, gc, ec}},
      {{{1, 0, 2, 0}}, {civ, seq, lp, liens, gc, ec}},
      {{{1, 0, 3, 9}}, {civ, seq, lp, liens, gc, ec}},
      {{{1, 0, 4, 0}}, {seq, lp, liens, gc, ec}},
      {{{1, 0, 5, 0}}, {seq, gc, ec}},
      {{{1, 0, 9, 9}}, {seq, gc, ec}},
      {{{1, 0, 10, 0}}, {gc, ec}},
      {{{1, 1, 0, 2}}, {gc, ec}},
      {{{1, 1, 0, 3}}, {gc}},
      {{VersionCourante}, {gc}},
      // Opened for conversion.
      {{VersionCourante, false, true}, {p, srv, lp, dev, liens, gc}},
      {{{1, 0, 3, 0}, false, true}, {p, civ, seq, srv, lp, dev, liens, gc, ec}},
      // A merged copy: the school keeps its time slots and Ecartis statistics, and no repair of
      // an older base runs over it, whatever the copy's version or the mode.
      {{VersionCourante, true, true}, {gc, prop}},
      {{{1, 0, 3, 0}, true, false}, {civ, gc, prop}},
      {{{1, 0, 1, 0}, true, true}, {civ, gc, prop}},
  };
  for (const Cas& c : cas) {
    const VersionBase& v = c.Contexte.Version;
    SCOPED_TRACE(std::to_string(v.a) + "." + std::to_string(v.b) + "." + std::to_string(v.c) + "." +
                 std::to_string(v.d) + (c.Contexte.Fusion ? " fusion" : "") +
                 (c.Contexte.Conversion ? " conversion" : ""));
    std::vector<std::string> etapes;
    for (const EtapeConversion& e : EtapesConversion())
      if (EtapeAExecuter(e, c.Contexte)) etapes.push_back(e.Nom);
    EXPECT_EQ(etapes, c.Etapes);
  }
}

static std::vector<std::string> JournalEtapes;

TEST(ConversionsLecture, LesEtapesSExecutentDansLOrdreDeLaTableASonMoment) {
  const EtapeConversion etapes[] = {
      {"A", {1, 0, 5, 0}, false, FusionConversion::Toujours, MomentConversion::ApresLecture, 0,
       [] { JournalEtapes.push_back("A"); }},
      {"B", ToutesLesVersions, false, FusionConversion::Toujours, MomentConversion::AvantSection, SectionClasses,
       [] { JournalEtapes.push_back("B"); }},
      {"C", AucuneVersion, true, FusionConversion::Toujours, MomentConversion::ApresLecture, 0,
       [] { JournalEtapes.push_back("C"); }},
      {"D", ToutesLesVersions, false, FusionConversion::HorsFusion, MomentConversion::ApresLecture, 0,
       [] { JournalEtapes.push_back("D"); }},
      {"E", ToutesLesVersions, false, FusionConversion::Toujours, MomentConversion::AvantSections, 0,
       [] { JournalEtapes.push_back("E"); }},
  };
  struct Cas {
    ContexteLecture Contexte;
    MomentConversion Moment;
    int32_t Section;
    std::vector<std::string> Journal;
  };
  const Cas cas[] = {
      {{{1, 0, 4, 0}}, MomentConversion::ApresLecture, 0, {"A", "D"}},
      {{{1, 0, 4, 0}, false, true}, MomentConversion::ApresLecture, 0, {"A", "C", "D"}},
      {{VersionCourante, true, true}, MomentConversion::ApresLecture, 0, {"C"}},
      {{VersionCourante}, MomentConversion::AvantSection, SectionClasses, {"B"}},
      {{VersionCourante}, MomentConversion::AvantSection, SectionGroupes, {}},
      {{VersionCourante}, MomentConversion::AvantSections, 0, {"E"}},
  };
  for (const Cas& c : cas) {
    JournalEtapes.clear();
    ExecuterEtapesConversion(etapes, c.Moment, c.Section, c.Contexte);
    EXPECT_EQ(JournalEtapes, c.Journal) << static_cast<int>(c.Moment) << " " << c.Section;
  }
}
