/*
 * Exercises school subjects and the equivalences (MetaMatiere) that group them: creation with
 * default sub-subjects, uniqueness of the label and code pair, change of equivalence, search,
 * deletion, saving and reloading, and merging. An equivalence carries the colour, the links to
 * levels and, per teacher and level, the sums of the assignment statistics, so moving a subject to
 * another one has to carry these along. Most functions act on the current record of a global
 * table, which is why the tests call AllerAEnregistrement before them. The helpers below move
 * those current records too.
 */
#include "EcoleServices.h"
#include "Fusion.h"
#include "KalCalcul.h"
#include "KalShell.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class Matieres : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Ecole.Creer();
  }
  // Besides the tables, the modified state of the file is put back, as several tests leave it set.
  void TearDown() override {
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
    FichierKAL.FixerModifie(false);
  }

  // A subject created as the subjects list does; its record number.
  static uint32_t NouvelleMatiere(const char* Code, const char* Libelle, bool SousMatieres = true) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code.Affecter(QString::fromUtf8(Code));
    TableMatieres->Libelle.Affecter(QString::fromUtf8(Libelle));
    return AjouterMatiere(0x00FF00FFu, SousMatieres) ? NumeroEnregistrement(TableMatieres) : 0;
  }

  // Writes the key into the table's buffer and searches index 2. When the link exists it becomes
  // the current record, so a caller can read its other fields straight afterwards.
  static bool Lien(uint32_t Niveau, uint32_t Meta) {
    ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
    TableRelationsNiveauMetaMatiere->Niveau = Niveau;
    TableRelationsNiveauMetaMatiere->MetaMatiere = Meta;
    ChercherCle(TableRelationsNiveauMetaMatiere, 2);
    return StatutTable == StatutTrouve;
  }

  static std::vector<QString> SousMatieresDe(uint32_t Matiere) {
    std::vector<QString> noms;
    AllerAEnregistrement(TableMatieres, Matiere);
    // The callback has no captures and gets the list through the void pointer; returning false
    // lets the walk go on to the next sub-subject.
    ParcourirSousMatieres(
        [](void* d) {
          static_cast<std::vector<QString>*>(d)->push_back(TableSousMatieres->Libelle.EnQString());
          return false;
        },
        &noms);
    return noms;
  }

  // Leaves TableMatieres on the subject asked for, whatever record was current before.
  static uint32_t MetaDe(uint32_t Matiere) {
    AllerAEnregistrement(TableMatieres, Matiere);
    return TableMatieres->MetaMatiere;
  }

  // Saves the base to a byte array, recreates the tables and reads them back. The header must be
  // read before the tables, with the same contexte, which ApresLectureBase then uses. Record
  // numbers held by a test are not to be relied on after this; identifiers are. A failed
  // ASSERT_TRUE leaves this helper only, and the test goes on.
  void Recharger() {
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
  }

  InteractionReponses Interaction;
  EcoleServices Ecole;
};

// Turns an identifier into a record number, or 0 when the table does not hold it, and moves the
// table to that record.
uint32_t ParIdentifiant(void* Table, uint32_t Identifiant) {
  return ChercherParIdentifiant(Table, Identifiant) == StatutTrouve ? NumeroEnregistrement(Table) : 0;
}

}  // namespace

TEST_F(Matieres, UneMatiereNouvelleRecoitSonEquivalenceEtSesSousMatieres) {
  const uint32_t espagnol = NouvelleMatiere("ESP", "Espagnol");
  ASSERT_NE(espagnol, 0u);
  const uint32_t meta = MetaDe(espagnol);
  ASSERT_NE(meta, 0u);
  // The subject had no equivalence, so one was created with its label as name and the colour
  // passed to AjouterMatiere.
  AllerAEnregistrement(TableMetaMatieres, meta);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), QStringLiteral("Espagnol"));
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x00FF00FFu);
  // Linked to the first level at position 0, shown.
  ASSERT_TRUE(Lien(1, meta));
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Position, 0u);
  EXPECT_EQ(TableRelationsNiveauMetaMatiere->Affichee, 1);
  EXPECT_EQ(SousMatieresDe(espagnol), (std::vector<QString>{QStringLiteral("Ecrit"), QStringLiteral("Oral")}));
  // A subject named like an equivalence joins it.
  const uint32_t langues = NouvelleMatiere("LV2", "Langues", false);
  EXPECT_EQ(MetaDe(langues), Ecole.Langues);
}

TEST_F(Matieres, LibelleEtCodeSontUniquesEnsemble) {
  ASSERT_NE(NouvelleMatiere("ESP", "Espagnol"), 0u);
  // A refused addition must not use up a number, so the counter is compared before and after.
  const int32_t compteur = CompteurMatieres;
  // Case is ignored in both parts of the pair; with another code the same label is accepted.
  EXPECT_EQ(NouvelleMatiere("esp", "ESPAGNOL"), 0u);
  EXPECT_EQ(CompteurMatieres, compteur);
  EXPECT_NE(NouvelleMatiere("ESP2", "Espagnol"), 0u);
}

TEST_F(Matieres, ChangerDEquivalencePorteLesLiensDeNiveauEtLesStatistiques) {
  const uint32_t espagnol = NouvelleMatiere("ESP", "Espagnol", false);
  const uint32_t metaEspagnol = MetaDe(espagnol);
  // Creating a service links the subject's equivalence to the level of the class: class A gives
  // Seconde and class C gives Premiere, as the two link checks below confirm.
  const uint32_t serviceA = EcoleServices::Service(Ecole.Martin, espagnol, Ecole.ClasseA, 0);
  const uint32_t serviceC = EcoleServices::Service(Ecole.Durand, espagnol, Ecole.ClasseC, 0);
  ASSERT_NE(serviceA, 0u);
  ASSERT_NE(serviceC, 0u);
  ASSERT_TRUE(Lien(Ecole.Seconde, metaEspagnol));
  ASSERT_TRUE(Lien(Ecole.Premiere, metaEspagnol));
  // Martin's assignment averages 12.00 with coefficient 2.
  auto d = Zero<TypeDevoir>();
  d.Identifiant = 900;
  d.Service = serviceA;
  // Coefficients and grades are stored in 256ths: 512 is 2.00, and the grades 2560 and 3584 below
  // are 10.00 and 14.00, whose average is 12.00.
  d.Coefficient = 512;
  d.Moyenne = -2;  // no average yet
  const uint32_t devoir = Inserer(TableDevoirs, d);
  EcoleServices::Lier(devoir, serviceA, 1);
  for (auto [eleve, note] : {std::pair{Ecole.Yann, int16_t{2560}}, std::pair{Ecole.Maiwenn, int16_t{3584}}}) {
    auto n = Zero<TypeNoteDEleve>();
    n.Note = note;
    n.Eleve = eleve;
    n.Devoir = devoir;
    Inserer(TableNotesDEleve, n);
  }
  // Enters the assignment into the sums kept for the teacher, the equivalence and the level.
  CalculerStatistiquesDevoirNumero(devoir);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Ecole.Martin, metaEspagnol, Ecole.Seconde));
  // A copy, not a reference: the searches below overwrite the table's buffer.
  const TypeRelationProfMetaMatiere avant = *TableRelationsProfMetaMatiere;
  ASSERT_NE(avant.SommeCoefficients, 0u);

  AllerAEnregistrement(TableMatieres, espagnol);
  // The result is false although the change is made, as the next line shows, so it must not be
  // read as a sign of success or failure.
  EXPECT_FALSE(ChangerMetaMatiereMatiere(Ecole.Langues));
  EXPECT_EQ(MetaDe(espagnol), Ecole.Langues);
  // No other subject of the old equivalence is taught at these levels, so its links go and the new
  // equivalence gets its own.
  EXPECT_FALSE(Lien(Ecole.Seconde, metaEspagnol));
  EXPECT_FALSE(Lien(Ecole.Premiere, metaEspagnol));
  EXPECT_TRUE(Lien(Ecole.Seconde, Ecole.Langues));
  EXPECT_TRUE(Lien(Ecole.Premiere, Ecole.Langues));
  // The old record is emptied, the new one holds what the assignments give.
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Ecole.Martin, metaEspagnol, Ecole.Seconde));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 0u);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, 0u);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Ecole.Martin, Ecole.Langues, Ecole.Seconde));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, avant.SommeMoyennes);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeEcartsHaut, avant.SommeEcartsHaut);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeEcartsBas, avant.SommeEcartsBas);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, avant.SommeCoefficients);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Ecole.Durand, Ecole.Langues, Ecole.Premiere));
  // The other teacher's record exists under the new equivalence too, at zero, since that service
  // has no assignment.
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 0u);

  // The same equivalence again changes nothing, not even the modified state.
  FichierKAL.FixerModifie(false);
  AllerAEnregistrement(TableMatieres, espagnol);
  ChangerMetaMatiereMatiere(Ecole.Langues);
  EXPECT_FALSE(FichierKAL.Modifie());
}

// A group of two levels: its assignment, linked to both classes' parts, counts once, in the level
// of its first part, as the grades entered it there.
TEST_F(Matieres, ChangerDEquivalenceCompteUneFoisLeDevoirDUnGroupe) {
  const uint32_t espagnol = NouvelleMatiere("ESP", "Espagnol", false);
  const uint32_t metaEspagnol = MetaDe(espagnol);
  ASSERT_TRUE(AjouterRelationGroupeEleve(Ecole.Yann, Ecole.Latin));
  ASSERT_TRUE(AjouterRelationGroupeEleve(Ecole.Loic, Ecole.Latin));
  const uint32_t groupe = EcoleServices::Service(Ecole.Martin, espagnol, 0, Ecole.Latin);
  // A group's service has one child per class of its students, here two classes of different
  // levels.
  const std::vector<uint32_t> parties = EcoleServices::Enfants(groupe, 1);
  ASSERT_EQ(parties.size(), 2u);  // 2nde A and 1ere C
  const PaireServicePeriode liens[] = {{parties[0], 1}, {parties[1], 1}};
  const uint32_t devoir = NoterDevoir(groupe, liens, {{Ecole.Yann, 2560}, {Ecole.Loic, 3584}});
  ASSERT_NE(devoir, 0u);
  CalculerStatistiquesDevoirNumero(devoir);
  // Martin's sums by level, in one equivalence.
  const auto sommes = [this](uint32_t Meta) {
    std::vector<std::array<uint32_t, 4>> s;
    for (uint32_t niveau : {Ecole.Seconde, Ecole.Premiere}) {
      const bool trouve = ChercherRelationProfMetaMatiere(Ecole.Martin, Meta, niveau);
      // This refers to the table's buffer, so it has to be read before the next search.
      const TypeRelationProfMetaMatiere& r = *TableRelationsProfMetaMatiere;
      s.push_back(trouve ? std::array{r.SommeMoyennes, r.SommeEcartsHaut, r.SommeEcartsBas, r.SommeCoefficients}
                         : std::array<uint32_t, 4>{});
    }
    return s;
  };
  const auto avant = sommes(metaEspagnol);
  // 256 is a coefficient of 1.00 over both levels together; an assignment counted once per class
  // would give 512.
  ASSERT_EQ(avant[0][3] + avant[1][3], 256u);
  AllerAEnregistrement(TableMatieres, espagnol);
  ChangerMetaMatiereMatiere(Ecole.Langues);
  EXPECT_EQ(sommes(Ecole.Langues), avant);
  AllerAEnregistrement(TableMatieres, espagnol);
  // Going back must restore the first sums exactly, with nothing left over from the round trip.
  ChangerMetaMatiereMatiere(metaEspagnol);
  EXPECT_EQ(sommes(metaEspagnol), avant);
}

TEST_F(Matieres, UnLienDeNiveauResteQuandUneAutreMatiereYEnseigneEncore) {
  // Anglais (Langues) is taught in 2nde A; Allemand of Langues moves away from 2nde B.
  ASSERT_NE(EcoleServices::Service(Ecole.Martin, Ecole.Anglais, Ecole.ClasseA, 0), 0u);
  const uint32_t allemand = NouvelleMatiere("ALL", "Allemand", false);
  AllerAEnregistrement(TableMatieres, allemand);
  // The move is made while the subject has no service yet, so the service created next already
  // falls under Langues.
  ChangerMetaMatiereMatiere(Ecole.Langues);
  ASSERT_NE(EcoleServices::Service(Ecole.Durand, allemand, Ecole.ClasseB, 0), 0u);
  AllerAEnregistrement(TableMatieres, allemand);
  ChangerMetaMatiereMatiere(MetaDe(NouvelleMatiere("X", "Germanique", false)));
  EXPECT_TRUE(Lien(Ecole.Seconde, Ecole.Langues));
  EXPECT_TRUE(Lien(Ecole.Seconde, MetaDe(allemand)));
}

TEST_F(Matieres, LaRechercheParLibelleOuCodeIgnoreLaCasse) {
  NouvelleMatiere("MAT", "Mathématiques", false);
  NouvelleMatiere("PHY", "Physique", false);
  struct Cas {
    const char* Texte;
    bool ParCode;
    bool Resultat;
    const char* Libelle;
  };
  // A prefix is enough. A text beyond the last label, such as "zz", still succeeds and gives the
  // last subject, Physique. An empty text is the one that fails, and the label read afterwards is
  // empty. With ParCode the search goes through the codes, so "ph" meets "PHY".
  const Cas cas[] = {
      {"ma", false, true, "Mathématiques"}, {"PH", false, true, "Physique"}, {"zz", false, true, "Physique"},
      {"a", false, true, "Anglais"},        {"ph", true, true, "Physique"},  {"", false, false, ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(ChercherMatiereParCodeOuLibelle(QString::fromUtf8(c.Texte), c.ParCode), c.Resultat) << c.Texte;
    EXPECT_EQ(TableMatieres->Libelle.EnQString(), QString::fromUtf8(c.Libelle)) << c.Texte;
  }
}

TEST_F(Matieres, MatieresSousMatieresEtEquivalencesSeRelisent) {
  const uint32_t espagnol = NouvelleMatiere("ESP", "Espagnol");
  ASSERT_NE(EcoleServices::Service(Ecole.Martin, espagnol, Ecole.ClasseC, 0), 0u);
  AllerAEnregistrement(TableMatieres, espagnol);
  ChangerMetaMatiereMatiere(Ecole.Langues);
  // Goes back to the subject so that the identifier is read from its record, whatever the change
  // left current.
  AllerAEnregistrement(TableMatieres, espagnol);
  const uint32_t idEspagnol = TableMatieres->Identifiant;
  AllerAEnregistrement(TableMetaMatieres, Ecole.Langues);
  const uint32_t idLangues = TableMetaMatieres->Identifiant;
  const uint32_t nombreLiens = NombreRelationsNiveauMetaMatiere();

  Recharger();
  const uint32_t m = ParIdentifiant(TableMatieres, idEspagnol);
  ASSERT_NE(m, 0u);
  const uint32_t langues = ParIdentifiant(TableMetaMatieres, idLangues);
  EXPECT_EQ(MetaDe(m), langues);
  EXPECT_EQ(SousMatieresDe(m), (std::vector<QString>{QStringLiteral("Ecrit"), QStringLiteral("Oral")}));
  // 51 goes in as an identifier and comes out as the record number of the level, replaced in
  // place; Lien needs the latter.
  uint32_t premiere = 51;
  ASSERT_TRUE(EnregistrementDIdentifiant(premiere, SectionNiveaux, ModeCopieProfesseur));
  EXPECT_TRUE(Lien(premiere, langues));
  EXPECT_EQ(NombreRelationsNiveauMetaMatiere(), nombreLiens);
  // The subjects of an equivalence, through index 4.
  AllerAEnregistrement(TableMetaMatieres, langues);
  int32_t n = 0;
  ParcourirMatieresDeLaMetaMatiere(RappelCompteur, &n);
  // Anglais and the subject moved above are the two that share Langues, and both must have kept it
  // through the reload.
  EXPECT_EQ(n, 2);
  // The reserved blank subject is record 1 and stays single after the default rows.
  const uint32_t matieres = NombreMatieres();
  AjouterDonneesParDefaut();
  EXPECT_EQ(NombreMatieres(), matieres);
  AllerAEnregistrement(TableMatieres, 1);
  EXPECT_EQ(TableMatieres->Libelle.Longueur, 0);
}

TEST_F(Matieres, SupprimerUneMatiereEmporteSesServicesSousMatieresEtOptions) {
  const uint32_t espagnol = NouvelleMatiere("ESP", "Espagnol");
  ASSERT_NE(EcoleServices::Service(Ecole.Martin, espagnol, Ecole.ClasseA, 0), 0u);
  // Gives the student an option in this subject, the kind of link whose count must fall to 0 at
  // the end.
  AjouterRelationMatiereEleve(espagnol, Ecole.Yann, 1, 1);
  AllerAEnregistrement(TableMatieres, espagnol);
  EXPECT_TRUE(MatiereEstUtilisee());
  const uint32_t services = NombreServices();
  const uint32_t sousMatieres = NombreSousMatieres();
  SupprimerMatiereParNumero(espagnol);
  AllerAEnregistrement(TableMatieres, espagnol);
  EXPECT_NE(StatutTable, StatutTrouve);
  EXPECT_LT(NombreServices(), services);
  // The two that go are the default sub-subjects, Ecrit and Oral.
  EXPECT_EQ(NombreSousMatieres(), sousMatieres - 2);
  EXPECT_EQ(NombreRelationsMatiereEleve(), 0u);
}

TEST_F(Matieres, LaFusionRetrouveParLibelleEtCodeOuAjouteAvecUneEquivalenceJaune) {
  CreerTableCorrespondances();
  auto m = Zero<TypeMatiere>();
  std::vector<TypeMatiere> copie;
  // The same label and code as the school's Anglais apart from the case, so it must be matched:
  // 700 translates to that subject's identifier, 90.
  m.Identifiant = 700;
  m.Code = "ANG";
  m.Libelle = "anglais";
  copie.push_back(m);
  // The variable is reused, but both key fields are replaced: this pair is unknown to the school
  // and has to be added.
  m.Identifiant = 701;
  m.Code = "CHI";
  m.Libelle = "Chinois";
  copie.push_back(m);
  LireEnFusion(SectionMatieres, copie);
  EXPECT_EQ(Traduit(SectionMatieres, 700), 90u);
  const uint32_t chinois = Traduit(SectionMatieres, 701);
  ASSERT_NE(chinois, 0u);
  // Traduit gives an identifier, not a record number, hence this search. It leaves TableMatieres
  // on the added subject, which the following lines read.
  ASSERT_EQ(ChercherParIdentifiant(TableMatieres, chinois), StatutTrouve);
  AllerAEnregistrement(TableMetaMatieres, TableMatieres->MetaMatiere);
  ASSERT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), QStringLiteral("Chinois"));
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x0000FFFFu);
  // A subject added by a merge gets its equivalence but no default sub-subjects, unlike one
  // created by hand.
  EXPECT_TRUE(SousMatieresDe(NumeroEnregistrement(TableMatieres)).empty());
}

namespace {

TEST(CodeProposeMatiere, LesLettresAccentueesSontMisesEnCapitalesAussi) {
  struct Cas {
    const char* Libelle;
    const char* Code;
  };
  // The proposed code is the first six characters of the label in capitals. Spaces count, so "Arts
  // plastiques" gives "ARTS P", and an accented letter or a ligature counts as one character, not
  // as its UTF-8 bytes. Shorter labels are kept whole.
  const Cas cas[] = {
      {"Anglais", "ANGLAI"}, {"éducation civique", "ÉDUCAT"}, {"Arts plastiques", "ARTS P"},
      {"SVT", "SVT"},        {"", ""},                        {"Mathématiques", "MATHÉM"},
      {"œnologie", "ŒNOLOG"}, {"Français", "FRANÇA"},           {"2nde", "2NDE"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(CodeProposeMatiere(QString::fromUtf8(c.Libelle)), QString::fromUtf8(c.Code)) << c.Libelle;
}

class MatieresDeLaListe : public Matieres {
 protected:
  // Uses a local record passed to CreerMatiere instead of filling the table's buffer as
  // NouvelleMatiere does. A Meta of 0 asks for the default equivalence. Returns 0 when the subject
  // is refused.
  static uint32_t Creer(const char* Libelle, const char* Code, uint32_t Meta = 0) {
    TypeMatiere m;
    ViderMatiere(m);
    m.Libelle.Affecter(QString::fromUtf8(Libelle));
    m.Code.Affecter(QString::fromUtf8(Code));
    m.MetaMatiere = Meta;
    return CreerMatiere(m) ? NumeroEnregistrement(TableMatieres) : 0;
  }
};

// The pair (label, code) is the key: a code or a label alone may repeat.
TEST_F(MatieresDeLaListe, PairesLibelleCode) {
  struct Cas {
    const char* Libelle;
    const char* Code;
    bool Acceptee;
  };
  // The cases share one base, and the fourth is refused only because the first was accepted.
  // Blanks around a label or code are removed before comparing, so a label made of blanks is
  // empty, and an empty label or code is refused.
  const Cas cas[] = {
      {"Anglais LV2", "ANG", true},   // the code of Anglais again
      {"Anglais", "ANG2", true},      // the label of Anglais again
      {"Anglais", "ANG", false},      // the pair of the base's Anglais
      {"Anglais LV2", "ANG", false},  // the pair created above
      {"  Anglais\t", " ANG ", false},  // blanks do not make it another pair
      {" \t ", "X", false},
      {"Latin", "", false},
  };
  for (const Cas& c : cas) EXPECT_EQ(Creer(c.Libelle, c.Code) != 0, c.Acceptee) << c.Libelle << "/" << c.Code;
  const uint32_t lv2 = Creer("Espagnol", "ESP");
  ASSERT_NE(lv2, 0u);
  // The label is changed first and passes, since "Anglais LV2" with "ESP" is a free pair. The code
  // would then make the pair created above, so it is refused and the record keeps the new label
  // with its old code.
  EXPECT_FALSE(ChangerLibelleMatiere(lv2, QStringLiteral("Anglais LV2")) && ChangerCodeMatiere(lv2, QStringLiteral("ANG")));
  AllerAEnregistrement(TableMatieres, lv2);
  // The refused change left the record as it was before it.
  EXPECT_EQ(TableMatieres->Libelle.EnQString(), "Anglais LV2");
  EXPECT_EQ(TableMatieres->Code.EnQString(), "ESP");
  EXPECT_FALSE(ChangerCodeMatiere(lv2, QStringLiteral("   ")));
  // The blanks are removed from what is stored too: " LV2 " is read back as "LV2".
  EXPECT_TRUE(ChangerCodeMatiere(lv2, QStringLiteral(" LV2 ")));
  AllerAEnregistrement(TableMatieres, lv2);
  EXPECT_EQ(TableMatieres->Code.EnQString(), "LV2");
}

TEST_F(MatieresDeLaListe, ValeursParDefautDUneNouvelleMatiere) {
  // Cleared first, so that the modified state seen below can only come from this creation.
  FichierKAL.FixerModifie(false);
  const uint32_t n = Creer("Histoire", "HIST");
  ASSERT_NE(n, 0u);
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(SousMatieresDe(n), (std::vector<QString>{"Ecrit", "Oral"}));
  const uint32_t meta = MetaDe(n);
  AllerAEnregistrement(TableMetaMatieres, meta);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), "Histoire");
  // No colour was given, so the new equivalence gets the default one, the same as for a subject
  // added by a merge.
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x0000FFFFu);
  // With an equivalence given (the first selected subject's), it keeps it.
  const uint32_t m = Creer("Allemand", "ALL", MetaDe(Ecole.Anglais));
  EXPECT_EQ(MetaDe(m), Ecole.Langues);
}

TEST_F(MatieresDeLaListe, LaCouleurAppartientALEquivalence) {
  const uint32_t all = Creer("Allemand", "ALL", Ecole.Langues);
  const uint32_t hist = Creer("Histoire", "HIST");
  TypeTableauIndices s;
  InitialiserEnsemble(s);
  AjouterElement(all, s);
  // Only one subject is selected, but the colour is written to its equivalence and so reaches
  // every subject that shares it.
  AppliquerCouleurMatieres(s, 0x00123456u);
  AllerAEnregistrement(TableMetaMatieres, Ecole.Langues);
  EXPECT_EQ(TableMetaMatieres->Couleur, 0x00123456u);  // Anglais shares it
  AjouterElement(hist, s);
  // The selection now holds a subject already in Langues and one from elsewhere; the second must
  // join it.
  AppliquerMetaMatiereMatieres(s, Ecole.Langues);
  EXPECT_EQ(MetaDe(hist), Ecole.Langues);
  LibererEnsemble(s);
}

}  // namespace
