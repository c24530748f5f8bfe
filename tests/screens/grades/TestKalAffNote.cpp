#include "../../model/EcoleDevoirs.h"

#include "KalAffNote.h"

#include "KalEleve.h"
#include "KalMoyenne.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

// This program links no widgets: the grade grid model builds and runs without them.
#ifdef QT_WIDGETS_LIB
#error "the grade grid model's tests link QtWidgets"
#endif

namespace {

constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// Class A in trimester 1 (days 45537 to 45628): Yann and Anne stay, Bleuenn leaves for class B
// on day 45590; Martin's English service S.
class GrilleNotes : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    Anne = Eleve(103, "Anne", ClasseA);
    Membre(121, ClasseA, Anne, FinAppartenanceOuverte);
    Bleuenn = Eleve(104, "Bleuenn", ClasseB);
    Membre(122, ClasseA, Bleuenn, 45590);
    Membre(123, ClasseB, Bleuenn, FinAppartenanceOuverte);
    ContexteGrille = &Contexte;
  }
  void TearDown() override {
    ViderGrilleNotes();
    ContexteGrille = nullptr;
    OublierCalendrier();
    Devoirs::TearDown();
  }

  static void Membre(uint32_t Id, uint32_t Classe, uint32_t Eleve, TypeDate Fin) {
    auto r = Zero<TypeRelationClasseEleve>();
    r.Identifiant = Id;
    r.Classe = Classe;
    r.Eleve = Eleve;
    r.Fin = Fin;
    Inserer(TableRelationsClasseEleve, r);
  }

  // An assignment of a service in trimester 1 with the grades given.
  uint32_t Noter(uint32_t Service, TypeDate Date, std::map<uint32_t, ValeurNote> Notes, bool Optionnel = false,
                 uint16_t Coefficient = 256) {
    return NoterDevoir(Service, Notes, Date, Coefficient, Optionnel);
  }

  void Calculer(bool Chronologique = false) {
    TypeTableauIndices selection;
    CalculerGrilleNotes(3, S, selection, true, Chronologique);
  }

  // Makes the student's row current.
  bool Ligne(uint32_t Eleve) {
    EmpilerPositionEleves();
    AllerAEnregistrement(TableEleves, Eleve);
    const uint32_t rang = PositionDansIndex(TableEleves, 3);
    DepilerPositionEleves();
    std::memset(Contexte.Lignes, 0, sizeof *Contexte.Lignes);
    Contexte.Lignes->RangEleve = rang;
    ChercherCle(Contexte.Lignes, 1);
    return StatutTable == StatutTrouve;
  }

  std::vector<ValeurNote> Notes(uint32_t Eleve) {
    std::vector<ValeurNote> v;
    if (!Ligne(Eleve)) return v;
    const AccumulateurNotes& a = NotesLigneGrille();
    for (uint32_t i = 0; i < a.Longueur; ++i) v.push_back(static_cast<ValeurNote>(a.Notes[i]));
    return v;
  }

  std::vector<QString> Textes(uint32_t Eleve, uint32_t Colonnes) {
    std::vector<QString> v;
    if (!Ligne(Eleve)) return v;
    for (uint32_t n = 1; n <= Colonnes; ++n) v.push_back(TexteNoteGrille(n));
    return v;
  }

  std::pair<ValeurNote, ValeurNote> Moteur(uint32_t Eleve) {
    AllerAEnregistrement(TableEleves, Eleve);
    ValeurNote b = 0, n = 0, e = 0;
    MoyennesEleveService(S, 0, true, true, b, n, e);
    return {b, n};
  }

  // The students in display order (row index 2).
  std::vector<uint32_t> OrdreAffiche() {
    std::vector<uint32_t> v;
    PremierEnregistrement(Contexte.Lignes, 2);
    while (StatutTable > 0) {
      EmpilerPositionEleves();
      AllerAPosition(TableEleves, 3, Contexte.Lignes->RangEleve);
      v.push_back(NumeroEnregistrement(TableEleves));
      DepilerPositionEleves();
      EnregistrementSuivant(Contexte.Lignes, 2);
    }
    return v;
  }

  uint32_t Anne = 0, Bleuenn = 0;
  ContexteGrilleNotes Contexte;
};

TEST_F(GrilleNotes, ColonnesLesPlusRecentesDAbordEtNotesSpeciales) {
  Noter(S, 45580, {{Yann, N(12)}, {Anne, NoteAbsent}, {Bleuenn, N(9, 50)}});
  Noter(S, 45600, {{Yann, N(15, 50)}, {Anne, NoteDispense}});
  Noter(S, 45610, {{Yann, N(8)}, {Anne, N(14)}}, true);
  Noter(S, 45620, {{Yann, NoteNonNotee}}, false, 256);
  Noter(S, 45700, {{Yann, N(3)}});  // trimester 2 by date, linked to 1: the link decides
  Calculer();
  ASSERT_EQ(NombreEnregistrements(Contexte.Colonnes), 5u);
  ASSERT_EQ(NombreEnregistrements(Contexte.Lignes), 3u);
  AllerAPosition(Contexte.Colonnes, 1, 2);
  EXPECT_EQ(TexteDateDevoirGrille(), QStringLiteral("24/11"));  // day 45620

  EXPECT_EQ(Textes(Yann, 5), (std::vector<QString>{QStringLiteral("3,00"), QStringLiteral("N.not"),
                                                    QStringLiteral("(8,00)"), QStringLiteral("15,50"),
                                                    QStringLiteral("12,00")}));
  EXPECT_EQ(Textes(Anne, 5), (std::vector<QString>{QString(), QString(), QStringLiteral("14,00"),
                                                    QStringLiteral("Disp"), QStringLiteral("Abs")}));
  // Bleuenn left on day 45590: not concerned after, her earlier grade kept.
  EXPECT_EQ(Notes(Bleuenn), (std::vector<ValeurNote>{NoteNonConcernee, NoteNonConcernee, NoteNonConcernee,
                                                      NoteNonConcernee, N(9, 50)}));
  // The students who stay get the averages engine's figures.
  for (uint32_t e : {Yann, Anne}) {
    SCOPED_TRACE(e);
    ASSERT_TRUE(Ligne(e));
    const ValeurNote brute = Contexte.Lignes->MoyenneBrute, nette = Contexte.Lignes->MoyenneNette;
    EXPECT_EQ(std::make_pair(brute, nette), Moteur(e));
  }
  ASSERT_TRUE(Ligne(Bleuenn));
  EXPECT_EQ(Contexte.Lignes->MoyenneBrute, N(9, 50));
  EXPECT_EQ(TexteMoyenneNetteEleve(), QStringLiteral("9,50"));
}

TEST_F(GrilleNotes, MoyennesDesDevoirsEtDeLaClasse) {
  Noter(S, 45580, {{Yann, N(12)}, {Anne, N(16)}, {Bleuenn, N(8)}});
  Noter(S, 45600, {{Yann, N(8)}, {Anne, N(15)}}, true);
  Calculer(true);  // chronological: the older first
  EXPECT_EQ(TexteMoyenneDevoir(1), QStringLiteral("12,00"));
  // An optional grade below 10 does not count in the assignment's average.
  EXPECT_EQ(TexteMoyenneDevoir(2), QStringLiteral("15,00"));
  ASSERT_TRUE(Ligne(Yann));
  EXPECT_EQ(Contexte.Lignes->MoyenneNette, N(12));
  ASSERT_TRUE(Ligne(Anne));
  EXPECT_EQ(std::make_pair(Contexte.Lignes->MoyenneBrute, Contexte.Lignes->MoyenneNette), Moteur(Anne));
  // Class: (12 + Anne + 8) / 3 with Anne's own average.
  AccumulateurNotes a;
  InitialiserAccumulateur(a);
  for (uint32_t e : {Yann, Anne, Bleuenn}) {
    ASSERT_TRUE(Ligne(e));
    AjouterNoteAccumulateur(Contexte.Lignes->MoyenneNette, CoefficientUn, false, a);
  }
  EXPECT_EQ(Contexte.MoyenneNetteClasse, MoyenneAccumulateur(a, false, CoefficientUn, CoefficientUn, ArrondiAucun));
  LibererAccumulateur(a);
}

TEST_F(GrilleNotes, MoyenneParSousMatiere) {
  MoyenneParSousMatiere = 1;
  ASSERT_TRUE(AjouterSousService(S, Oral, 512, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  AllerAEnregistrement(TableMatieres, Anglais);
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Libelle = "Ecrit";
  ASSERT_TRUE(AjouterSousMatiere(Anglais));
  const uint32_t ecritMatiere = NumeroEnregistrement(TableSousMatieres);
  ASSERT_TRUE(AjouterSousService(S, ecritMatiere, 256, false, true));
  const uint32_t ecrit = NumeroEnregistrement(TableServices);
  Noter(oral, 45600, {{Yann, N(10)}});
  Noter(oral, 45580, {{Yann, N(14)}});
  Noter(ecrit, 45600, {{Yann, N(16)}});
  Calculer();
  // Same date: the sub-services in the order of their sub-subjects (Ecrit before Oral).
  EXPECT_EQ(Notes(Yann), (std::vector<ValeurNote>{N(16), N(10), N(14)}));
  ASSERT_TRUE(Ligne(Yann));
  EXPECT_EQ(Contexte.Lignes->MoyenneNette, N(13, 33));  // (2 x 12 + 16) / 3
  EXPECT_EQ(std::make_pair(Contexte.Lignes->MoyenneBrute, Contexte.Lignes->MoyenneNette), Moteur(Yann));
}

// A sub-service's own rounding is not applied to its average: the grid shows the engine's average.
TEST_F(GrilleNotes, UnSousServiceArrondiDonneLaMemeMoyenneQueLeMoteur) {
  MoyenneParSousMatiere = 1;
  ASSERT_TRUE(AjouterSousService(S, Oral, 512, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  uint8_t point = 2;
  FixerArrondiService(&point);
  AllerAEnregistrement(TableMatieres, Anglais);
  ViderSousMatiere(*TableSousMatieres);
  TableSousMatieres->Libelle = "Ecrit";
  ASSERT_TRUE(AjouterSousMatiere(Anglais));
  ASSERT_TRUE(AjouterSousService(S, NumeroEnregistrement(TableSousMatieres), 256, false, true));
  const uint32_t ecrit = NumeroEnregistrement(TableServices);
  Noter(oral, 45600, {{Yann, N(10)}});
  Noter(oral, 45580, {{Yann, N(11, 50)}});
  Noter(ecrit, 45600, {{Yann, N(16)}});
  Calculer();
  ASSERT_TRUE(Ligne(Yann));
  EXPECT_EQ(Contexte.Lignes->MoyenneNette, N(12, 50));  // (2 x 10.75 + 16) / 3, not (2 x 11 + 16) / 3
  EXPECT_EQ(std::make_pair(Contexte.Lignes->MoyenneBrute, Contexte.Lignes->MoyenneNette), Moteur(Yann));
}

// A sub-service of coefficient 1,5: each grade weighs its assignment's coefficient times 1,5,
// cut to the hundredth as the engine cuts it (12,33 x 1,5 = 18,49), so the grid's average is the
// engine's to the hundredth: (18,49 + 19,50) / 3 = 12,66, not (12,33 + 13) / 2 = 12,67.
TEST_F(GrilleNotes, UnSousServiceCoefficienteDonneLaMemeMoyenneQueLeMoteur) {
  MoyenneParSousMatiere = 1;
  ASSERT_TRUE(AjouterSousService(S, Oral, 256 + 50, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  Noter(oral, 45600, {{Yann, N(12, 33)}});
  Noter(oral, 45580, {{Yann, N(13)}});
  Calculer();
  ASSERT_TRUE(Ligne(Yann));
  EXPECT_EQ(Contexte.Lignes->MoyenneNette, N(12, 66));
  EXPECT_EQ(std::make_pair(Contexte.Lignes->MoyenneBrute, Contexte.Lignes->MoyenneNette), Moteur(Yann));
}

TEST_F(GrilleNotes, CleDeTri) {
  Noter(S, 45580, {{Yann, N(12)}, {Anne, NoteAbsent}});
  Noter(S, 45600, {{Yann, N(11)}, {Bleuenn, N(18)}});  // Bleuenn has left: not concerned
  Calculer(true);
  struct Cas {
    int32_t Colonne;
    std::vector<uint32_t> Ordre;
  };
  const Cas cas[] = {
      {0, {Anne, Bleuenn, Yann}},  // by name
      {1, {Anne, Yann, Bleuenn}},  // net average: Abs, 11.5, none
      {4, {Anne, Yann, Bleuenn}},  // first column: Abs, 12, no grade last
      {5, {Bleuenn, Yann, Anne}},  // second: not concerned first, 11, no grade last
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Colonne);
    Contexte.ColonneTri = c.Colonne;
    TrierGrilleNotes();
    EXPECT_EQ(OrdreAffiche(), c.Ordre);
  }
}

TEST_F(GrilleNotes, RecalculApresUnChangementDOptionGardeLesElevesPartis) {
  Noter(S, 45580, {{Yann, N(12, 31)}, {Bleuenn, N(9)}});
  Calculer();
  AllerAEnregistrement(TableServices, S);
  uint8_t arrondi = 2;
  FixerArrondiService(&arrondi);
  RecalculerMoyennesGrille(S);
  ASSERT_TRUE(Ligne(Yann));
  EXPECT_EQ(Contexte.Lignes->MoyenneNette, N(13));
  // The averages engine would blank her: she does not follow the service today.
  ASSERT_TRUE(Ligne(Bleuenn));
  EXPECT_EQ(Contexte.Lignes->MoyenneNette, N(9));
  EXPECT_EQ(Moteur(Bleuenn).second, NoteNonConcernee);
}

TEST_F(GrilleNotes, ServiceZeroVideLeModele) {
  Noter(S, 45580, {{Yann, N(12)}});
  Calculer();
  TypeTableauIndices selection;
  CalculerGrilleNotes(3, 0, selection, true, false);
  EXPECT_EQ(Contexte.Lignes, nullptr);
  EXPECT_EQ(Contexte.Colonnes, nullptr);
  EXPECT_TRUE(Contexte.Accumulateurs.empty());
}

// The part of the group Latin for that class (the group service g's child).
uint32_t PartieDe(uint32_t Groupe, uint32_t Classe) {
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableServices); ++k) {
    AllerAEnregistrement(TableServices, k);
    if (StatutTable == StatutTrouve && TableServices->Groupe == Groupe && TableServices->Classe == Classe &&
        TableServices->EstService != 0)
      return k;
  }
  return 0;
}

// Bleuenn, in the group Latin, left class A for B during trimester 1: over that trimester the
// group's part for class A lists her with her grade, as class A's own service does; the same
// memberships decide the list and the grades.
TEST_F(GrilleNotes, UneEleveQuiAChangeDeClasseResteDansLaPartieDeGroupeDeSonAncienneClasse) {
  LienGroupeClasse(Latin, ClasseA);
  LienGroupeClasse(Latin, ClasseB);
  DansGroupe(Yann, Latin);
  DansGroupe(Bleuenn, Latin);
  const uint32_t g = Service(Durand, Anglais, 0, Latin);
  ASSERT_NE(g, 0u);
  const uint32_t partieA = PartieDe(Latin, ClasseA), partieB = PartieDe(Latin, ClasseB);
  ASSERT_NE(partieA, 0u);
  ASSERT_NE(partieB, 0u);
  Noter(partieA, 45580, {{Yann, N(12)}, {Bleuenn, N(9)}});
  Noter(S, 45580, {{Yann, N(14)}, {Bleuenn, N(8)}});
  TypeTableauIndices selection;
  CalculerGrilleNotes(3, S, selection, true, false);
  EXPECT_EQ(OrdreAffiche(), (std::vector<uint32_t>{Anne, Bleuenn, Yann})) << "le service de la classe";
  CalculerGrilleNotes(3, partieA, selection, true, false);
  EXPECT_EQ(OrdreAffiche(), (std::vector<uint32_t>{Bleuenn, Yann})) << "la partie du groupe";
  EXPECT_EQ(Notes(Bleuenn), std::vector<ValeurNote>{N(9)});
  CalculerGrilleNotes(3, partieB, selection, true, false);
  EXPECT_EQ(OrdreAffiche(), std::vector<uint32_t>{Bleuenn});
}

// A record whose current-class field lags behind its memberships (older data: Maiwenn's field
// says B, her memberships say A): the part's students and their averages follow the memberships.
TEST_F(GrilleNotes, LaListeDUnePartieDeGroupeEtSesMoyennesSuiventLesMemesAppartenances) {
  Membre(124, ClasseA, Maiwenn, FinAppartenanceOuverte);
  LienGroupeClasse(Latin, ClasseA);
  LienGroupeClasse(Latin, ClasseB);
  DansGroupe(Maiwenn, Latin);
  const uint32_t g = Service(Durand, Anglais, 0, Latin);
  ASSERT_NE(g, 0u);
  Noter(g, 45580, {{Maiwenn, N(11)}});
  for (uint32_t classe : {ClasseA, ClasseB}) {
    SCOPED_TRACE(classe == ClasseA ? "A" : "B");
    const uint32_t partie = PartieDe(Latin, classe);
    std::vector<uint32_t> eleves;
    AllerAEnregistrement(TableServices, partie);
    ParcourirElevesDuService(
        [](void* Donnees) {
          static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableEleves));
          return false;
        },
        &eleves);
    AllerAEnregistrement(TableEleves, Maiwenn);
    ValeurNote b = 0, n = 0, e = 0;
    MoyennesEleveService(partie, 0, true, true, b, n, e);
    const bool listee = eleves == std::vector<uint32_t>{Maiwenn};
    EXPECT_EQ(listee, classe == ClasseA);
    EXPECT_EQ(n != NoteNonConcernee, listee);
  }
}

}  // namespace
