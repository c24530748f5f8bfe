#include "EcoleDevoirs.h"

#include "KalFichier.h"
#include "KalRelationProfMetaMatiere.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

TEST_F(Devoirs, DeuxPeriodesEtDesNotesSpecialesSeRelisentALIdentique) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(2, -3);  // absent
  AllerAEnregistrement(TableDevoirs, d1);
  EXPECT_EQ(TableDevoirs->Moyenne, 3072);
  AllerAEnregistrement(TableDevoirs, d2);
  EXPECT_FALSE(EstNote(TableDevoirs->Moyenne));  // no numeric grade
  // A second grade for the same pair is refused.
  TableNotesDEleve->Note = 100;
  TableNotesDEleve->Eleve = Yann;
  TableNotesDEleve->Devoir = d1;
  EXPECT_FALSE(AjouterNoteDEleve());
  AllerAEnregistrement(TableDevoirs, d1);
  const uint32_t idD1 = TableDevoirs->Identifiant;
  AllerAEnregistrement(TableDevoirs, d2);
  const uint32_t idD2 = TableDevoirs->Identifiant;

  std::vector<uint8_t> octets;
  TFluxEcriture ecriture(octets);
  EcrireTablesBase(ecriture);
  ecriture.Vider();
  CreerToutesTables();
  TFluxLecture lecture(octets.data(), octets.size());
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  ASSERT_TRUE(LireEnteteBase(lecture, contexte, true, erreurs));
  ASSERT_TRUE(LireTablesBase(lecture, contexte));
  ApresLectureBase(contexte);
  ASSERT_EQ(NombreDevoirs(), 2u);
  ASSERT_EQ(NombreNotesDEleve(), 2u);
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, idD1), StatutTrouve);
  const uint32_t r1 = NumeroEnregistrement(TableDevoirs);
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, idD2), StatutTrouve);
  const uint32_t r2 = NumeroEnregistrement(TableDevoirs);
  uint32_t yann = 100;
  ASSERT_TRUE(EnregistrementDIdentifiant(yann, SectionEleves, ModeCopieProfesseur));
  EXPECT_EQ(Note(r1, yann), 3072);
  EXPECT_EQ(Note(r2, yann), -3);
  AllerAEnregistrement(TableDevoirs, r1);
  EXPECT_EQ(TableDevoirs->Moyenne, 3072);
  // Each link kept its period.
  for (auto [d, p] : {std::pair{r1, 1u}, std::pair{r2, 2u}}) {
    ViderRelationDevoirService(*TableRelationsDevoirService);
    TableRelationsDevoirService->Devoir = d;
    ChercherCle(TableRelationsDevoirService, 2);
    ASSERT_GT(StatutTable, 0);
    EXPECT_EQ(TableRelationsDevoirService->Devoir, d);
    EXPECT_EQ(TableRelationsDevoirService->Periode, p);
  }
}

// The student belongs to the assignment's class when one of his memberships of that class ends on
// or after its date (45600), whatever his other classes.
TEST_F(Devoirs, LEleveEstDansLaClasseDuDevoirSelonLaFinDeSesAppartenances) {
  struct Cas {
    TypeDate FinA;          // end of Yann's membership of class A
    TypeDate FinB;          // end of a membership of class B, 0 for none
    bool Attendu;
  };
  const Cas cas[] = {
      {FinAppartenanceOuverte, 0, true},
      {45600, 0, true},
      {45599, 0, false},
      {45599, FinAppartenanceOuverte, false},
      {45500, 45599, false},
  };
  const uint32_t d = NouveauDevoir(1, 3072);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.FinA);
    for (PremierEnregistrement(TableRelationsClasseEleve, 0); StatutTable > 0; EnregistrementSuivant(TableRelationsClasseEleve, 0))
      if (TableRelationsClasseEleve->Eleve == Yann && TableRelationsClasseEleve->Classe == ClasseA) break;
    ASSERT_GT(StatutTable, 0);
    TableRelationsClasseEleve->Fin = c.FinA;
    ModifierEnregistrement(TableRelationsClasseEleve);
    uint32_t b = 0;
    if (c.FinB != 0) {
      auto r = Zero<TypeRelationClasseEleve>();
      r.Identifiant = 121;
      r.Classe = ClasseB;
      r.Eleve = Yann;
      r.Fin = c.FinB;
      b = Inserer(TableRelationsClasseEleve, r);
    }
    EXPECT_EQ(EleveDansClasseDuDevoir(Yann, d), c.Attendu);
    EXPECT_FALSE(EleveDansClasseDuDevoir(Maiwenn, d));
    // The same from the memberships read once a student, as a merge's grades ask them.
    ClassesDesEleves classes;
    const LiensClassesDuDevoir liens(d);
    for (int fois = 0; fois < 2; ++fois) {
      EXPECT_EQ(liens.LienDeLEleve(Yann, classes), liens.LienDeLEleve(Yann));
      EXPECT_EQ(liens.LienDeLEleve(Yann, classes) != nullptr, c.Attendu);
      EXPECT_EQ(liens.LienDeLEleve(Maiwenn, classes), nullptr);
    }
    if (b != 0) {
      AllerAEnregistrement(TableRelationsClasseEleve, b);
      SupprimerEnregistrement(TableRelationsClasseEleve);
    }
  }
}

TEST_F(Devoirs, UnParcoursQuiLitNeModifiePasLaBase) {
  NouveauDevoir(1, 3072);
  NouveauDevoir(2, 2048);
  FichierKAL.FixerModifie(false);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(true, true, nullptr), 2u);
  EXPECT_FALSE(FichierKAL.Modifie());
}

TEST_F(Devoirs, UnParcoursRameneLeServiceProprietaireDuDevoirASonLien) {
  const uint32_t d = NouveauDevoir(1, 3072);
  AllerAEnregistrement(TableDevoirs, d);
  TableDevoirs->Service = 0;
  ModifierEnregistrement(TableDevoirs);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(false, false, nullptr), 1u);
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(TableDevoirs->Service, S);
}

TEST_F(Devoirs, ChangerLeCoefficientPorteLesSommesDeComparaison) {
  const uint32_t d = NouveauDevoir(1, 3072);
  AllerAEnregistrement(TableServices, S);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, MetaMatiereDuService(), NiveauDuService()));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 256u);
  const uint32_t avant = TableRelationsProfMetaMatiere->SommeMoyennes;
  AllerAEnregistrement(TableDevoirs, d);
  ChangerCoefficientDevoir(512);
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(TableDevoirs->Coefficient, 512);
  AllerAEnregistrement(TableServices, S);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, MetaMatiereDuService(), NiveauDuService()));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 512u);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, AjouterSommes(avant, avant));
}

TEST_F(Devoirs, SupprimerUnDevoirEmporteSesLiensEtSesNotes) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(1, 2048);
  SupprimerDevoir(d1);
  EXPECT_EQ(NombreDevoirs(), 1u);
  EXPECT_EQ(NombreRelationsDevoirService(), 1u);
  EXPECT_EQ(NombreNotesDEleve(), 1u);
  EXPECT_EQ(Note(d2, Yann), 2048);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(true, true, nullptr), 1u);
}

TEST_F(Devoirs, DansUneCopieUnDevoirSupprimeGardeSaMarque) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  ProfesseurCourant = Martin;
  SupprimerDevoir(d1);
  ASSERT_TRUE(Existe(TableDevoirs, d1));
  EXPECT_EQ(TableDevoirs->Supprime, 1);
  EXPECT_EQ(NombreRelationsDevoirService(), 0u);
  EXPECT_EQ(NombreNotesDEleve(), 0u);
  AllerAEnregistrement(TableServices, S);
  EXPECT_EQ(NombreDevoirsDuService(true, true, nullptr), 0u);
}

// Mode 2: period 1 refused, period 2 accepted (the second trimester); mode 0: every period.
struct SelectionTrimestre2 {
  explicit SelectionTrimestre2(uint8_t ModeChoisi = 2)
      : Mode(ModeSelectionPeriode), Type(TypeNotationCourant), Choix(PeriodeChoisieParType[1]) {
    ModeSelectionPeriode = ModeChoisi;
    TypeNotationCourant = 1;
    PeriodeChoisieParType[1] = 3;
  }
  ~SelectionTrimestre2() {
    ModeSelectionPeriode = Mode;
    TypeNotationCourant = Type;
    PeriodeChoisieParType[1] = Choix;
  }
  uint8_t Mode, Type;
  int32_t Choix;
};

TEST_F(Devoirs, LesComptesDeLEleveSuiventSaNoteEtLaPeriode) {
  const int16_t notes[] = {3072, 0, -3, -4, -5, -3};
  for (int16_t n : notes) NouveauDevoir(2, n);
  NouveauDevoir(1, -3);  // outside the selection below
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, S);
  struct Cas {
    const char* Nom;
    uint32_t (*Compte)();
    uint32_t Tout, EnTrimestre2;
  };
  const Cas cas[] = {
      {"avec note", [] { return NombreDevoirsEleveAvecNote(true, true, nullptr); }, 7, 6},
      {"note", [] { return NombreDevoirsEleveNote(true, true); }, 2, 2},
      {"absent", [] { return NombreDevoirsEleveAbsent(true, true); }, 3, 2},
      {"dispense", [] { return NombreDevoirsEleveDispense(true, true); }, 1, 1},
      {"non note", [] { return NombreDevoirsEleveNonNote(true, true); }, 1, 1},
      {"en periode", [] { return NombreDevoirsDuServiceEnPeriode(true, true, nullptr); }, 7, 6},
  };
  {
    SelectionTrimestre2 tout(0);
    for (const Cas& c : cas) EXPECT_EQ(c.Compte(), c.Tout) << c.Nom;
  }
  {
    SelectionTrimestre2 selection;
    for (const Cas& c : cas) EXPECT_EQ(c.Compte(), c.EnTrimestre2) << c.Nom;
  }
  // Another student has none of these grades.
  AllerAEnregistrement(TableEleves, Maiwenn);
  EXPECT_EQ(NombreDevoirsEleveAvecNote(true, true, nullptr), 0u);
}

TEST_F(Devoirs, LesPredicatsNeRetiennentQueLaNoteDeLEleveCourant) {
  const uint32_t d = NouveauDevoir(1, -3);
  ASSERT_TRUE(ChercherNoteDEleve(d, Yann));
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_TRUE(EstNoteDeLEleve());
  EXPECT_TRUE(EstAbsenceDeLEleve());
  EXPECT_FALSE(EstNoteNumeriqueDeLEleve());
  EXPECT_FALSE(EstDispenseDeLEleve());
  EXPECT_FALSE(EstNonNoteDeLEleve());
  AllerAEnregistrement(TableEleves, Maiwenn);
  EXPECT_FALSE(EstNoteDeLEleve());
  EXPECT_FALSE(EstAbsenceDeLEleve());
}

TEST_F(Devoirs, LesServicesAvecDevoirsSeComptentParParent) {
  AllerAEnregistrement(TableProfesseurs, Martin);
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(NombreServicesAvecDevoirsDuProfesseur(false), 0u);
  EXPECT_EQ(NombreServicesAvecDevoirsDeLaClasse(false), 0u);
  SelectionTrimestre2 tout(0);
  NouveauDevoir(1, 3072);
  NouveauDevoir(1, 2048);
  AllerAEnregistrement(TableProfesseurs, Martin);
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(NombreServicesAvecDevoirsDuProfesseur(false), 1u);
  EXPECT_EQ(NombreServicesAvecDevoirsDeLaClasse(false), 1u);
  SelectionTrimestre2 selection;
  EXPECT_EQ(NombreServicesAvecDevoirsDuProfesseur(true), 0u);
  EXPECT_EQ(NombreServicesAvecDevoirsDeLaClasse(true), 0u);
  EXPECT_EQ(NombreServicesAvecDevoirsDuProfesseur(false), 1u);
}

TEST_F(Devoirs, LesParcoursDeLaClasseDuProfesseurEtDesLiens) {
  NouveauDevoir(1, 3072);
  NouveauDevoir(1, 2048);
  NouveauDevoir(2, 1024);
  AllerAEnregistrement(TableClasses, ClasseA);
  int32_t n = 0;
  ParcourirDevoirsDeLaClasse(RappelCompteur, &n, false);
  EXPECT_EQ(n, 3);
  AllerAEnregistrement(TableClasses, ClasseB);
  n = 0;
  ParcourirDevoirsDeLaClasse(RappelCompteur, &n, true);
  EXPECT_EQ(n, 0);
  AllerAEnregistrement(TableProfesseurs, Martin);
  n = 0;
  ParcourirDevoirsDuProfesseur(RappelCompteur, &n);
  EXPECT_EQ(n, 3);
  AllerAEnregistrement(TableProfesseurs, Durand);
  n = 0;
  ParcourirDevoirsDuProfesseur(RappelCompteur, &n);
  EXPECT_EQ(n, 0);
  // Counted only when the service's teacher is the current teacher.
  AllerAEnregistrement(TableServices, S);
  int32_t total = 5;
  AjouterNombreDevoirsDuProfesseur(&total);
  EXPECT_EQ(total, 5);
  AllerAEnregistrement(TableProfesseurs, Martin);
  AjouterNombreDevoirsDuProfesseur(&total);
  EXPECT_EQ(total, 8);
  struct Cas {
    uint32_t Periode;
    int32_t Liens;
  };
  const Cas cas[] = {{1, 2}, {2, 1}, {3, 0}};
  for (const Cas& c : cas) {
    AllerAEnregistrement(TablePeriodes, c.Periode);
    AllerAEnregistrement(TableServices, S);
    n = 0;
    ParcourirLiensDeLaPeriode(RappelCompteur, &n);
    EXPECT_EQ(n, c.Liens) << c.Periode;
    EXPECT_EQ(NumeroEnregistrement(TableServices), S);
  }
  n = 0;
  ParcourirLiens(RappelCompteur, &n);
  EXPECT_EQ(n, 3);
  // A callback may delete the link it is given.
  AllerAEnregistrement(TablePeriodes, 1);
  ParcourirLiensDeLaPeriode(SupprimerLienDevoir, nullptr);
  EXPECT_EQ(NombreRelationsDevoirService(), 1u);
  EXPECT_EQ(NombreNotesDEleve(), 1u);
}

TEST_F(Devoirs, ConvertirLaPeriodeDUnLienVersLesSemestres) {
  NouveauDevoir(1, 3072);
  NouveauDevoir(3, 2048);
  uint8_t semestres = 2;
  ParcourirLiens(ConvertirPeriodeLien, &semestres);
  std::vector<uint32_t> periodes;
  ParcourirLiens(
      [](void* Donnees) {
        static_cast<std::vector<uint32_t>*>(Donnees)->push_back(TableRelationsDevoirService->Periode);
        return false;
      },
      &periodes);
  EXPECT_EQ(periodes, (std::vector<uint32_t>{4, 5}));
}

// A group service of Martin over classes A and B; its per-class parts in record order.
struct ServiceDeGroupe {
  uint32_t Groupe = 0;
  std::vector<uint32_t> Parties;
};

bool CollecterServiceCourant(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableServices));
  return false;
}

ServiceDeGroupe CreerServiceDeGroupe(EcoleServices& E) {
  E.LienGroupeClasse(E.Latin, E.ClasseA);
  E.LienGroupeClasse(E.Latin, E.ClasseB);
  ServiceDeGroupe g;
  g.Groupe = E.Service(E.Martin, E.Anglais, 0, E.Latin);
  EXPECT_NE(g.Groupe, 0u);
  AllerAEnregistrement(TableServices, g.Groupe);
  ParcourirPartiesDeClasse(CollecterServiceCourant, &g.Parties);
  std::sort(g.Parties.begin(), g.Parties.end());
  EXPECT_EQ(g.Parties.size(), 2u);
  return g;
}

uint32_t ClasseDuService(uint32_t Service) { return EcoleServices::Lire(Service).Classe; }

TEST_F(Devoirs, UnDevoirDeGroupeSeParcourtParClasseEtParProfesseur) {
  const ServiceDeGroupe g = CreerServiceDeGroupe(*this);
  ASSERT_EQ(ClasseDuService(g.Parties[0]), ClasseA);
  // Owned by the group service, linked to both parts in different periods.
  const uint32_t d = Devoir(g.Parties[0], 1, {Yann});
  Lier(d, g.Parties[1], 4);
  AllerAEnregistrement(TableDevoirs, d);
  TableDevoirs->Service = g.Groupe;
  ModifierEnregistrement(TableDevoirs);
  NouveauDevoir(1, 3072);  // the class service's own

  AllerAEnregistrement(TableServices, g.Groupe);
  EXPECT_EQ(NombreDevoirsDuService(true, true, nullptr), 1u);
  int32_t n = 0;
  AllerAEnregistrement(TableServices, g.Groupe);
  ParcourirDevoirsDuService(RappelCompteur, &n, true, nullptr, false, true, true);
  EXPECT_EQ(n, 2);  // once per part without de-duplication

  struct Cas {
    uint32_t Classe;
    bool SansDedoublonnage;
    int32_t Visites;
  };
  // Class A: its own service and its part of the group; class B: its part only.
  const Cas cas[] = {{ClasseA, false, 2}, {ClasseA, true, 2}, {ClasseB, false, 1}, {ClasseC, false, 0}};
  for (const Cas& c : cas) {
    AllerAEnregistrement(TableClasses, c.Classe);
    n = 0;
    ParcourirDevoirsDeLaClasse(RappelCompteur, &n, c.SansDedoublonnage);
    EXPECT_EQ(n, c.Visites) << "classe " << c.Classe;
  }
  // Martin: the group service's walk and each part's walk visit the group's assignment, the
  // class service's walk its own.
  AllerAEnregistrement(TableProfesseurs, Martin);
  std::vector<uint32_t> visites;
  ParcourirDevoirsDuProfesseur(
      [](void* Donnees) {
        static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableDevoirs));
        return false;
      },
      &visites);
  EXPECT_EQ(visites.size(), 4u);
  EXPECT_EQ(std::count(visites.begin(), visites.end(), d), 3);
  // The walk brought the owning service back to the group record, not to a part.
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(TableDevoirs->Service, g.Groupe);
}

struct Conversion {
  explicit Conversion(bool Actif) : Avant(ModeConversion) { ModeConversion = Actif; }
  ~Conversion() { ModeConversion = Avant; }
  bool Avant;
};

// A conversion of the read's table, run when it is due for a base of the current version
// read with ModeConversion.
void ConvertirSiPrevu(void (*Etape)()) {
  const ContexteLecture contexte{VersionCourante, false, ModeConversion};
  for (const EtapeConversion& e : EtapesConversion())
    if (e.Executer == Etape && EtapeAExecuter(e, contexte)) e.Executer();
}

// The links of an assignment as (service, period) pairs, in service order.
std::vector<std::pair<uint32_t, uint32_t>> LiensDe(uint32_t Devoir) {
  std::vector<std::pair<uint32_t, uint32_t>> l;
  for (PremierEnregistrement(TableRelationsDevoirService, 0); StatutTable > 0;
       EnregistrementSuivant(TableRelationsDevoirService, 0))
    if (TableRelationsDevoirService->Devoir == Devoir)
      l.emplace_back(TableRelationsDevoirService->Service, TableRelationsDevoirService->Periode);
  std::sort(l.begin(), l.end());
  return l;
}

// The group's assignment was made when only class A was in it: class B's part has no link. A
// period chosen for that part creates its link; a pair that cannot be applied refuses the whole
// change and writes nothing.
TEST_F(Devoirs, UnePeriodeChoisiePourUnePartieSansLienLaLie) {
  const ServiceDeGroupe g = CreerServiceDeGroupe(*this);
  const uint32_t partieA = g.Parties[0], partieB = g.Parties[1];
  ASSERT_EQ(ClasseDuService(partieB), ClasseB);
  const uint32_t autreService = Service(Durand, Anglais, ClasseC, 0);
  ASSERT_NE(autreService, 0u);
  InverserCloturePeriode(3);
  ASSERT_TRUE(PeriodeCloturee(3));

  struct Cas {
    const char* Nom;
    std::vector<PaireServicePeriode> Paires;
    bool Accepte;
    std::vector<std::pair<uint32_t, uint32_t>> Liens;  // (service, period) after the change
  };
  const std::vector<Cas> cas = {
      {"période choisie pour B", {{partieA, 1}, {partieB, 2}}, true, {{partieA, 1}, {partieB, 2}}},
      {"A change, B sans période", {{partieA, 2}, {partieB, 0}}, true, {{partieA, 2}}},
      {"B dans une période close", {{partieA, 2}, {partieB, 3}}, false, {{partieA, 1}}},
      {"B dans une période absente", {{partieA, 2}, {partieB, 999}}, false, {{partieA, 1}}},
      {"service d'un autre devoir", {{partieA, 2}, {autreService, 1}}, false, {{partieA, 1}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t d = Devoir(partieA, 1, {});
    AllerAEnregistrement(TableDevoirs, d);
    TableDevoirs->Service = g.Groupe;
    ModifierEnregistrement(TableDevoirs);
    FichierKAL.FixerModifie(false);
    const ValeursDevoir valeurs{45610, 512, 0, 0};
    EXPECT_EQ(ModifierDevoir(d, valeurs, c.Paires), c.Accepte);
    std::vector<std::pair<uint32_t, uint32_t>> attendus = c.Liens;
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(LiensDe(d), attendus);
    AllerAEnregistrement(TableDevoirs, d);
    // A refused change leaves the assignment and the base as they were.
    EXPECT_EQ(TableDevoirs->Date, c.Accepte ? 45610 : 45600);
    EXPECT_EQ(TableDevoirs->Coefficient, c.Accepte ? 512 : 256);
    EXPECT_EQ(FichierKAL.Modifie(), c.Accepte);
  }
}

TEST_F(Devoirs, LesDevoirsDUneAncienneBaseRetrouventServiceEtLiens) {
  const ServiceDeGroupe g = CreerServiceDeGroupe(*this);
  // Class C follows semesters: its first period is 4.
  AllerAEnregistrement(TableClasses, ClasseC);
  TableClasses->TypeNotation = 2;
  ModifierEnregistrement(TableClasses);
  const uint32_t sc = Service(Martin, Anglais, ClasseC, 0);
  auto devoir = [](uint32_t Service) {
    auto d = Zero<TypeDevoir>();
    d.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionDevoirs]);
    d.Service = Service;
    d.Date = 45600;
    d.Coefficient = 256;
    return Inserer(TableDevoirs, d);
  };
  const uint32_t sansService = devoir(0);  // linked to S: S becomes its owner
  Lier(sansService, S, 2);
  const uint32_t orphelin = devoir(0);  // no link at all: goes
  const uint32_t parPartie = devoir(0);  // linked to a part: the group owns it, the other part gets its link
  Lier(parPartie, g.Parties[1], 3);
  const uint32_t sansLien = devoir(sc);  // owned, never linked
  const uint32_t disparu = devoir(9999);  // its owner is gone, its link remains
  Lier(disparu, S, 1);

  {
    Conversion sans(false);
    ConvertirSiPrevu(ConvertirDevoirsAncienneBase);
    EXPECT_EQ(NombreDevoirs(), 5u);
  }
  Conversion avec(true);
  ConvertirSiPrevu(ConvertirDevoirsAncienneBase);
  EXPECT_FALSE(Existe(TableDevoirs, orphelin));
  EXPECT_EQ(NombreDevoirs(), 4u);
  struct Cas {
    uint32_t Devoir;
    uint32_t Proprietaire;
    std::vector<std::pair<uint32_t, uint32_t>> Liens;
  };
  const Cas cas[] = {
      {sansService, S, {{S, 2}}},
      {parPartie, g.Groupe, {{g.Parties[0], 1}, {g.Parties[1], 3}}},
      {sansLien, sc, {{sc, 4}}},
      {disparu, S, {{S, 1}}},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(Existe(TableDevoirs, c.Devoir));
    EXPECT_EQ(TableDevoirs->Service, c.Proprietaire) << c.Devoir;
    EXPECT_EQ(LiensDe(c.Devoir), c.Liens) << c.Devoir;
  }
}

TEST_F(Devoirs, LesLiensDUnSousServiceDeGroupeSontRepartisParClasse) {
  // A group sub-service with two parts in class A (two teachers) and one in class B.
  auto service = [](uint32_t Parent, uint8_t EstService, uint32_t Matiere, uint32_t Classe, uint32_t Professeur,
                    uint32_t Groupe) {
    TypeService s;
    ViderService(s);
    s.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionServices]);
    s.EstService = EstService;
    s.Matiere = Matiere;
    s.Classe = Classe;
    s.Groupe = Groupe;
    s.Professeur = Professeur;
    const uint32_t n = Inserer(TableServices, s);
    TableServices->Parent = Parent == 0 ? n : Parent;
    ModifierEnregistrement(TableServices);
    return n;
  };
  const uint32_t groupe = service(0, 1, Anglais, 0, Martin, Latin);
  const uint32_t sousService = service(groupe, 0, Oral, 0, Martin, Latin);
  const uint32_t p1 = service(sousService, 0, Oral, ClasseA, Martin, Latin);
  const uint32_t p2 = service(sousService, 0, Oral, ClasseB, Martin, Latin);
  const uint32_t p3 = service(sousService, 0, Oral, ClasseA, Durand, Latin);
  const uint32_t d = Devoir(p2, 1, {});
  Lier(d, p1, 1);  // the second link, in class A: goes to the other part of class A
  const uint32_t autre = Devoir(S, 1, {});  // not a group sub-service's: untouched
  const auto liensAutre = LiensDe(autre);

  {
    Conversion sans(false);
    ConvertirSiPrevu(ConvertirLiensAncienneBase);
    EXPECT_EQ(LiensDe(d), (std::vector<std::pair<uint32_t, uint32_t>>{{p1, 1}, {p2, 1}}));
  }
  Conversion avec(true);
  ConvertirSiPrevu(ConvertirLiensAncienneBase);
  EXPECT_EQ(LiensDe(d), (std::vector<std::pair<uint32_t, uint32_t>>{{p2, 1}, {p3, 1}}));
  EXPECT_EQ(LiensDe(autre), liensAutre);
}

TEST_F(Devoirs, UnLienFusionneVaAuSousServiceQueLEcoleACree) {
  // Without sub-services the link stays on its service.
  EXPECT_EQ(ServiceDeLienFusionne(S), S);
  ASSERT_TRUE(AjouterSousService(S, Oral, 256, false, false));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  EXPECT_EQ(ServiceDeLienFusionne(oral), oral);
  // The school gave the service sub-services since the copy: a sub-service named like the subject.
  const uint32_t cible = ServiceDeLienFusionne(S);
  ASSERT_NE(cible, S);
  ASSERT_NE(cible, oral);
  const TypeService sousService = Lire(cible);
  EXPECT_EQ(sousService.EstService, 0);
  EXPECT_EQ(sousService.Parent, S);
  AllerAEnregistrement(TableSousMatieres, sousService.Matiere);
  EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QStringLiteral("Anglais"));
  EXPECT_EQ(ServiceDeLienFusionne(S), cible);  // found again, not made twice
  // A service that still has assignments of its own keeps the link.
  Devoir(S, 1, {});
  EXPECT_EQ(ServiceDeLienFusionne(S), S);
}

}  // namespace

namespace {

// Grades of one assignment's student.
struct NoteAjoutee {
  std::size_t Devoir;  // 0-based rank among the new assignments
  uint32_t Eleve;
  ValeurNote Note;
};

}  // namespace

// Every assignment's statistics in one walk of the grades, as they are stored: in the order of
// their assignments over several storage chunks (as a load leaves them), in the reverse order,
// or with a free number left by a deleted grade.
TEST_F(Devoirs, LesStatistiquesDeTousLesDevoirsQuelQueSoitLeRangementDesNotes) {
  enum Rangement { SelonLesDevoirs, ALEnvers, AvecUnNumeroLibre };
  for (Rangement rangement : {SelonLesDevoirs, ALEnvers, AvecUnNumeroLibre}) {
    SCOPED_TRACE(static_cast<int>(rangement));
    std::vector<uint32_t> devoirs;
    for (int k = 0; k < 3; ++k) devoirs.push_back(Noter(S, {}));
    std::vector<std::vector<ValeurNote>> notes = {{3200, 2048, 3904, NoteAbsent}, {NoteDispense, NoteAbsent}, {}};
    // Enough grades for the last one to span more than two chunks.
    const uint32_t nombre = 2 * EnregistrementsParBlocTable(TableNotesDEleve) + 7;
    for (uint32_t k = 0; k < nombre; ++k)
      notes[2].push_back(k % 13 == 0 ? NoteAbsent : static_cast<ValeurNote>((k * 37) % 21 * 256 + (k * 11) % 100));
    std::vector<NoteAjoutee> ajouts;
    if (rangement == AvecUnNumeroLibre) ajouts.push_back({0, 1, 256});
    for (std::size_t d = 0; d < notes.size(); ++d)
      for (std::size_t e = 0; e < notes[d].size(); ++e)
        ajouts.push_back({d, 10 + static_cast<uint32_t>(e), notes[d][e]});
    if (rangement == ALEnvers) std::reverse(ajouts.begin(), ajouts.end());
    for (const NoteAjoutee& a : ajouts) {
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Devoir = devoirs[a.Devoir];
      TableNotesDEleve->Eleve = a.Eleve;
      TableNotesDEleve->Note = a.Note;
      ASSERT_TRUE(AjouterNoteDEleve());
    }
    if (rangement == AvecUnNumeroLibre) {
      ASSERT_TRUE(ChercherNoteDEleve(devoirs[0], 1));
      SupprimerEnregistrement(TableNotesDEleve);
    }
    CalculerStatistiquesDevoirs();
    for (std::size_t d = 0; d < notes.size(); ++d) {
      AccumulateurLocal local;
      for (ValeurNote n : notes[d]) AjouterNoteAccumulateur(n, CoefficientUn, false, local.Acc);
      const ValeurNote moyenne = MoyenneAccumulateur(local.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
      ValeurNote haut = 0, bas = 0;
      if (EstNote(moyenne)) EcartsMoyens(local.Acc, haut, bas, moyenne, ArrondiAucun);
      AllerAEnregistrement(TableDevoirs, devoirs[d]);
      EXPECT_EQ(TableDevoirs->Moyenne, moyenne) << d;
      EXPECT_EQ(TableDevoirs->EcartHaut, haut) << d;
      EXPECT_EQ(TableDevoirs->EcartBas, bas) << d;
    }
    // A fresh school for the next layout.
    TearDown();
    SetUp();
  }
}

namespace {

// points.hundredths as a grade word.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// What every assignment statistics computation leaves: the assignments and the teachers' sums as
// stored, the current assignment and grade, the assignment buffer and the status.
struct EtatStatistiques {
  std::vector<std::vector<uint8_t>> Devoirs, Sommes;
  uint32_t Devoir = 0, Note = 0;
  std::vector<uint8_t> Tampon;
  int32_t Statut = 0;
  bool operator==(const EtatStatistiques&) const = default;
};

std::vector<std::vector<uint8_t>> Stockes(void* Table) {
  std::vector<std::vector<uint8_t>> r;
  const auto taille = static_cast<std::size_t>(TailleEnregistrementTable(Table));
  for (uint32_t n = 1; n <= NumeroMaximalTable(Table); ++n) {
    const auto* p = static_cast<const uint8_t*>(EnregistrementStocke(Table, n));
    r.push_back(p == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(p, p + taille));
  }
  return r;
}

EtatStatistiques Etat() {
  EtatStatistiques e;
  e.Statut = StatutTable;
  e.Devoirs = Stockes(TableDevoirs);
  e.Sommes = Stockes(TableRelationsProfMetaMatiere);
  e.Devoir = NumeroEnregistrement(TableDevoirs);
  e.Note = NumeroEnregistrement(TableNotesDEleve);
  const auto* tampon = reinterpret_cast<const uint8_t*>(TableDevoirs);
  e.Tampon.assign(tampon, tampon + sizeof(TypeDevoir));
  return e;
}

}  // namespace

// All the assignments at once give each one's statistics and its teacher's sums exactly as one
// at a time in record order, and leave the same positions: grades stored in assignment order
// (an assignment's run over two chunks, one without a grade but with old statistics between
// two with grades, one up to date but for its gap below, an optional one), or with a late
// grade of the first one and a free assignment number.
TEST_F(Devoirs, LesStatistiquesDeTousLesDevoirsCommeUnAUn) {
  for (bool tardive : {false, true}) {
    SCOPED_TRACE(tardive);
    EtatStatistiques etats[2];
    for (bool ensemble : {true, false}) {
      const uint32_t latin = Service(Durand, Latin, ClasseA, 0);
      const uint32_t libre = Noter(S, {});
      const uint32_t d1 = Noter(S, {{10, N(12)}, {11, N(8, 50)}, {12, NoteAbsent}});
      CalculerStatistiquesDevoirNumero(d1);
      AllerAEnregistrement(TableDevoirs, d1);
      TableDevoirs->EcartBas = N(7);
      ModifierEnregistrement(TableDevoirs);
      const uint32_t d2 = Noter(S, {});
      AllerAEnregistrement(TableDevoirs, d2);
      TableDevoirs->Moyenne = N(15);
      TableDevoirs->EcartHaut = N(1);
      ModifierEnregistrement(TableDevoirs);
      const uint32_t d3 = NoterDevoir(latin, {{10, N(9)}, {11, N(14, 50)}, {12, N(11)}}, 45600, 512, true);
      std::map<uint32_t, ValeurNote> beaucoup;
      for (uint32_t k = 0; k < EnregistrementsParBlocTable(TableNotesDEleve) + 3; ++k)
        beaucoup[100 + k] = k % 17 == 0 ? NoteDispense : N(static_cast<int>(k % 21), static_cast<int>(k * 7 % 100));
      const uint32_t d4 = Noter(S, beaucoup);
      Noter(latin, {{10, N(5)}});
      if (tardive) {
        AllerAEnregistrement(TableDevoirs, libre);
        SupprimerEnregistrement(TableDevoirs);
        ViderNoteDEleve(*TableNotesDEleve);
        TableNotesDEleve->Devoir = d1;
        TableNotesDEleve->Eleve = 13;
        TableNotesDEleve->Note = N(20);
        ASSERT_TRUE(AjouterNoteDEleve());
      }
      ASSERT_TRUE(ChercherNoteDEleve(d4, 105));
      AllerAEnregistrement(TableDevoirs, d3);
      if (ensemble) {
        CalculerStatistiquesDevoirs();
      } else {
        for (uint32_t d = 1; d <= NumeroMaximalTable(TableDevoirs); ++d)
          if (EnregistrementStocke(TableDevoirs, d) != nullptr) CalculerStatistiquesDevoirNumero(d);
      }
      etats[ensemble] = Etat();
      EXPECT_EQ(etats[ensemble].Devoir, d3);
      AllerAEnregistrement(TableDevoirs, d2);
      EXPECT_EQ(TableDevoirs->Moyenne, NoteSansResultat);
      TearDown();
      SetUp();
    }
    EXPECT_TRUE(etats[true] == etats[false]);
    EXPECT_EQ(etats[true].Devoirs, etats[false].Devoirs);
    EXPECT_EQ(etats[true].Sommes, etats[false].Sommes);
  }
}
