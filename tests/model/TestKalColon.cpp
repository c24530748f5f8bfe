/*
 * Checks the catalogue of list columns, then the small helpers around it: date sort keys, column
 * numbers, the cache of students' groups and the sort table. A catalogue is built, named, created
 * and reset in that order, and the right to student data is read on the way to decide which
 * columns are offered. Columns are found by kind and name, and the one found becomes the current
 * record of TableColonnes. The file tests write a group to memory, change or rebuild the
 * catalogue, then read the bytes back.
 */
#include "KalColon.h"

#include "KalFichier.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>
#include <map>
#include <vector>

namespace {

// The catalogue of a new base opened with that student-data right.
void CatalogueNeuf(bool DroitEleves = true) {
  // The right has to be set before the build, which withdraws columns when it is missing. It goes
  // back to 1 at the end because it is a global that other code reads.
  DroitsConsultation.DonneesEleves = DroitEleves ? 1 : 0;
  ConstruireCatalogueColonnes();
  NommerCatalogueColonnes();
  CreerCatalogueColonnes();
  ReinitialiserColonnesEcran();
  ReinitialiserColonnesImpression();
  DroitsConsultation.DonneesEleves = 1;
}

// The columns of a kind with all of these flag bits, in rank order, without their prefix.
QStringList Colonnes(uint8_t Genre, uint8_t Bits, const QString& Prefixe = QStringLiteral("ColEleve")) {
  // Sorts by rank as it fills; columns with the same rank keep the order of their records.
  std::multimap<int32_t, QString> parRang;
  for (uint32_t i = 1; i <= NombreEnregistrements(TableColonnes); ++i) {
    AllerAEnregistrement(TableColonnes, i);
    // All the requested bits must be set, not just one of them: ColonneAutorisee | ColonneAffichee
    // leaves out a column that is displayed but not allowed.
    if (TableColonnes->Genre == Genre && (TableColonnes->Drapeaux & Bits) == Bits)
      parRang.emplace(TableColonnes->Rang, TableColonnes->Nom.EnQString().mid(Prefixe.size()));
  }
  QStringList r;
  for (const auto& [rang, nom] : parRang) r << nom;
  return r;
}

// Gives a group as the bytes its file would hold, 108 per column.
std::vector<uint8_t> Ecrire(int32_t Groupe) {
  std::vector<uint8_t> o;
  TFluxEcriture f(o);
  EcrireCatalogueColonnes(f, Groupe);
  f.Vider();
  return o;
}

// Returns a copy, which stays valid when the cursor moves. For a missing column the failure is
// reported with its name, and the copy is then whatever record was current.
TypeColonne Colonne(uint8_t Genre, const char* Nom) {
  EXPECT_TRUE(ChercherColonneCatalogue(Genre, QString::fromLatin1(Nom))) << Nom;
  return *TableColonnes;
}

class Catalogue : public ::testing::Test {
 protected:
  // Catalogue and right are both global, so they are cleared here for the next test.
  void TearDown() override {
    DroitsConsultation.DonneesEleves = 1;
    DetruireCatalogueColonnes();
  }
};

TEST_F(Catalogue, ConstructionDansLOrdreDesFichiers) {
  CatalogueNeuf();
  EXPECT_EQ(NombreColonnesCatalogue(GroupeEcran), 107u);
  EXPECT_EQ(NombreColonnesCatalogue(GroupeImpression), 122u);
  // The screen file: the four resource lists, then each student column with its import field.
  std::vector<uint8_t> ecran = Ecrire(GroupeEcran);
  // Fixes the size of the screen group: 107 records of 108 bytes, with nothing before or after
  // them.
  ASSERT_EQ(ecran.size(), 107u * 108u);
  // Describes record i as kind/name/rank. The bytes are copied into a TypeColonne because a
  // position in the buffer need not be aligned for one.
  auto record = [&ecran](std::size_t i) {
    TypeColonne c;
    std::memcpy(&c, ecran.data() + i * 108, 108);
    return std::to_string(c.Genre) + "/" + c.Nom.Texte() + "/" + std::to_string(c.Rang);
  };
  EXPECT_EQ(record(0), "0/ColMatiereBidon/0");
  EXPECT_EQ(record(4), "2/ColProfBidon/0");
  // From index 21 on, kinds 8 and 10 alternate. The 86 records left make 43 pairs: the placeholder
  // at rank 0 and 42 real columns, hence rank 42 at index 106.
  EXPECT_EQ(record(21), "8/ColEleveBidon/0");
  EXPECT_EQ(record(22), "10/ColEleveBidon/0");
  EXPECT_EQ(record(106), "10/ColEleveResp2Ville/42");
  std::vector<uint8_t> impression = Ecrire(GroupeImpression);
  ASSERT_EQ(impression.size(), 122u * 108u);
  TypeColonne c;
  std::memcpy(&c, impression.data() + 64 * 108, 108);
  EXPECT_EQ(c.Genre, GenreElevesDesGroupes);
  EXPECT_EQ(c.Nom.Texte(), "ColGEleveBidon");

  const TypeColonne conseil = Colonne(GenreClassesEcran, "ColClasseDateConseil");
  // These short titles are five characters long and may stop in the middle of a word, as in
  // "Conse" or "N° Na".
  EXPECT_EQ(conseil.TitreCourt.EnQString(), QStringLiteral("Conse"));
  EXPECT_EQ(conseil.TitreLong.EnQString(), QStringLiteral("Date conseil"));
  EXPECT_EQ(conseil.Largeurs[0], 120);
  EXPECT_EQ(conseil.Largeurs[IndiceLargeurImpression], 50);
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveNoNation").TitreCourt.EnQString(), QStringLiteral("N° Na"));
  EXPECT_EQ(Colonne(GenreElevesImpression, "ColEleveResp1Civil").TitreCourt.EnQString(), QStringLiteral("Resp1"));
  EXPECT_EQ(Colonne(GenreElevesDesClasses, "ColCEleveOptions").TitreLong.EnQString(), QStringLiteral("Options"));
  // The default print width belongs to the kind as well as the column: Options has 210 in the
  // class lists and 60 in the student list.
  EXPECT_EQ(Colonne(GenreElevesDesClasses, "ColCEleveOptions").Largeurs[IndiceLargeurImpression], 210);
  EXPECT_EQ(Colonne(GenreElevesImpression, "ColEleveOptions").Largeurs[IndiceLargeurImpression], 60);
  EXPECT_TRUE(ChercherColonneCatalogue(GenreElevesEcran, QStringLiteral("coleleveNOM")));  // any case
  // The whole name must match: "ColEleveNo" is just the beginning of "ColEleveNom".
  EXPECT_FALSE(ChercherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveNo")));
  EXPECT_FALSE(ChercherColonneCatalogue(GenreElevesDesGroupes, QStringLiteral("ColGEleveResp1Nom")));
}

TEST_F(Catalogue, ColonnesAfficheesDUneBaseNeuve) {
  // The ten columns displayed by default. In the screen and print lists without the right, they
  // are also the ten that remain offered.
  const QStringList eleves = {"Nom", "Prenom", "Naissance", "Sexe", "Classe", "Majeur", "NoNation", "Formation",
                              "Groupes", "Options"};
  const QStringList desListes = {"Nom", "Prenom", "Naissance", "Options"};
  // Affichees lists the columns both allowed and displayed, in rank order; Offertes counts those
  // allowed, displayed or not.
  struct Cas {
    bool Droit;
    uint8_t Genre;
    QString Prefixe;
    QStringList Affichees;
    int Offertes;
  };
  // Without the right, the offer drops from 20 to 10 in the screen, print, group and class lists.
  // The import list keeps its 37 columns in both cases.
  const Cas cas[] = {
      {true, GenreElevesEcran, "ColEleve", eleves, 20},
      {true, GenreElevesImpression, "ColEleve", eleves, 20},
      {true, GenreElevesImport, "ColEleve", {"Nom", "Prenom", "Naissance", "Classe"}, 37},
      {true, GenreElevesDesGroupes, "ColGEleve", desListes, 20},
      {true, GenreElevesDesClasses, "ColCEleve", desListes, 20},
      {false, GenreElevesEcran, "ColEleve", eleves, 10},
      {false, GenreElevesImpression, "ColEleve", eleves, 10},
      {false, GenreElevesImport, "ColEleve", {"Nom", "Prenom", "Naissance", "Classe"}, 37},
      {false, GenreElevesDesGroupes, "ColGEleve", desListes, 10},
      {false, GenreElevesDesClasses, "ColCEleve", desListes, 10},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Genre) + (c.Droit ? " droit accordé" : " droit refusé"));
    CatalogueNeuf(c.Droit);
    EXPECT_EQ(Colonnes(c.Genre, ColonneAutorisee | ColonneAffichee, c.Prefixe), c.Affichees);
    const QStringList offertes = Colonnes(c.Genre, ColonneAutorisee, c.Prefixe);
    EXPECT_EQ(offertes.size(), c.Offertes);
    // These names are not offered in the display lists, whatever the right. The import kind is
    // exempt from the check.
    for (const char* jamais : {"Bidon", "Pupille", "Orphelin", "Option1", "Option6", "Resp1Nom", "Resp2Ville"})
      EXPECT_FALSE(c.Genre != GenreElevesImport && offertes.contains(QLatin1String(jamais))) << jamais;
    if (!c.Droit) {
      // The ten columns tied to the right, which account for the difference between 20 and 10.
      for (const char* prive : {"Lieu", "Nation", "DateEntree", "DernEtb", "EtbPrece", "Redoubl", "Qualite",
                                "Transport", "DernForma", "DernClasse"})
        EXPECT_FALSE(c.Genre != GenreElevesImport && offertes.contains(QLatin1String(prive))) << prive;
    }
  }
  // The other lists show every column but their placeholder.
  CatalogueNeuf();
  EXPECT_EQ(Colonnes(GenreMatieresEcran, ColonneAffichee, "ColMatiere"),
            (QStringList{"Code", "Libelle", "Equivalence"}));
  EXPECT_EQ(Colonnes(GenreClassesImpression, ColonneAffichee, "ColClasse").size(), 7);
}

TEST_F(Catalogue, UnRetraitDureJusquALaFinDuProgramme) {
  CatalogueNeuf(false);
  // Another base opened with the right: the withdrawn columns stay withdrawn.
  NommerCatalogueColonnes();
  // Repeats the steps of opening a base without ConstruireCatalogueColonnes. The right is back to
  // 1 by now, and still just ten columns are offered: creating the catalogue again does not undo a
  // withdrawal, building it does.
  CreerCatalogueColonnes();
  ReinitialiserColonnesEcran();
  EXPECT_EQ(Colonnes(GenreElevesEcran, ColonneAutorisee).size(), 10);
  ModifierDrapeauxColonne(GenreElevesEcran, QStringLiteral("ColEleveNom"), false, ColonneModifiable);
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveNom").Drapeaux & ColonneModifiable, 0);
  // An unknown column name must simply be tolerated; the test expects nothing more than the call
  // returning.
  ModifierDrapeauxColonne(GenreElevesEcran, QStringLiteral("ColEleveInconnue"), true, ColonneAutorisee);
}

TEST_F(Catalogue, AllerRetourDesFichiersDAffichageEtDImpression) {
  CatalogueNeuf();
  // One user setting to carry through a file: the column, whether it is displayed, its rank and
  // its width.
  struct Reglage {
    uint8_t Genre;
    const char* Nom;
    bool Affichee;
    int32_t Rang;
    int32_t Largeur;  // screen width of class 3, print width for print kinds
  };
  const Reglage reglages[] = {
      {GenreElevesEcran, "ColEleveClasse", false, 9, 77},
      {GenreElevesEcran, "ColEleveLieu", true, 2, 140},
      {GenreMatieresEcran, "ColMatiereCode", true, 3, 33},
      {GenreElevesImport, "ColEleveSexe", true, 7, 5},
      {GenreElevesImpression, "ColEleveNom", false, 4, 300},
      {GenreElevesDesClasses, "ColCEleveOptions", false, 1, 0},
      {GenreProfesseursImpression, "ColProfCiv", true, 3, 99},
  };
  for (const Reglage& r : reglages) {
    AfficherColonneCatalogue(r.Genre, QString::fromLatin1(r.Nom), r.Affichee);
    FixerRangColonne(r.Genre, QString::fromLatin1(r.Nom), r.Rang);
    // The search comes after the two setters, so that the record loaded already holds their
    // changes. Writing back a record loaded earlier would undo them.
    ASSERT_TRUE(ChercherColonneCatalogue(r.Genre, QString::fromLatin1(r.Nom)));
    // Even kinds below GenreElevesDesGroupes keep a width per screen class, and index 2 is class
    // 3. The other kinds use the print width.
    TableColonnes->Largeurs[r.Genre % 2 == 0 && r.Genre < GenreElevesDesGroupes ? 2 : IndiceLargeurImpression] =
        r.Largeur;
    ModifierEnregistrement(TableColonnes);
  }
  const std::vector<uint8_t> ecran = Ecrire(GroupeEcran);
  const std::vector<uint8_t> impression = Ecrire(GroupeImpression);

  // Read into a catalogue whose titles and allowed states differ from the file's.
  CatalogueNeuf(false);
  ASSERT_TRUE(ChercherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveClasse")));
  // A title unlike the one in the file shows which of the two wins on reading.
  TableColonnes->TitreLong.Affecter(std::string_view("Autre"));
  ModifierEnregistrement(TableColonnes);
  TFluxLecture lectureEcran(ecran);
  LireCatalogueColonnes(lectureEcran, 107);
  TFluxLecture lectureImpression(impression);
  LireCatalogueColonnes(lectureImpression, 122);
  // Exactly 107 records were consumed, so the reader stops where the section ends.
  EXPECT_EQ(lectureEcran.Restant(), 0u);
  for (const Reglage& r : reglages) {
    SCOPED_TRACE(r.Nom);
    const TypeColonne c = Colonne(r.Genre, r.Nom);
    // Display state, rank and width come from the file, whatever the defaults of the new
    // catalogue.
    EXPECT_EQ((c.Drapeaux & ColonneAffichee) != 0, r.Affichee);
    EXPECT_EQ(c.Rang, r.Rang);
    EXPECT_EQ(c.Largeurs[r.Genre % 2 == 0 && r.Genre < GenreElevesDesGroupes ? 2 : IndiceLargeurImpression], r.Largeur);
  }
  // Title and allowed state stay those of the catalogue: "Autre" is kept, and ColEleveLieu,
  // displayed by the file, is still not allowed.
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveClasse").TitreLong.EnQString(), QStringLiteral("Autre"));
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveLieu").Drapeaux & ColonneAutorisee, 0);
  // Written again, the catalogue gives the same screen file but for the allowed bits and the title.
  CatalogueNeuf();
  // Needs a new reader on the same bytes, since the first one is at its end. With the right
  // granted again, writing gives back the file byte for byte.
  TFluxLecture relecture(ecran);
  LireCatalogueColonnes(relecture, 107);
  EXPECT_EQ(Ecrire(GroupeEcran), ecran);
  TFluxLecture relectureImpression(impression);
  LireCatalogueColonnes(relectureImpression, 122);
  EXPECT_EQ(Ecrire(GroupeImpression), impression);
}

TEST_F(Catalogue, LesEnregistrementsDouteuxDUnFichier) {
  CatalogueNeuf();
  ASSERT_TRUE(ChercherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveSexe")));
  TypeColonne sexe = *TableColonnes;
  sexe.Drapeaux &= ~ColonneAffichee;
  sexe.Largeurs[0] = 5000;  // too wide: the default
  sexe.Largeurs[1] = -3;
  sexe.Largeurs[2] = 44;
  sexe.Rang = 30;
  // The name exists in no catalogue entry, so this record must be skipped without creating a
  // column.
  TypeColonne inconnue = sexe;
  inconnue.Nom.Affecter(std::string_view("ColEleveAutre"));
  inconnue.Rang = 99;
  TypeColonne nomTropLong = sexe;
  nomTropLong.Genre = GenreElevesImpression;
  // Sets the length by hand to 31 without touching the characters. The record must be ignored: the
  // print group is compared before and after.
  nomTropLong.Nom.Longueur = 31;
  std::vector<uint8_t> octets;
  // The two bad records come first, so that reading the third proves that they do not stop the
  // section.
  for (const TypeColonne* c : {&inconnue, &nomTropLong, &sexe}) {
    const auto* p = reinterpret_cast<const uint8_t*>(c);
    octets.insert(octets.end(), p, p + sizeof(TypeColonne));
  }
  const std::vector<uint8_t> avant = Ecrire(GroupeImpression);
  // The file has the column hidden. The first pass hides it, and the second, with ancien set,
  // displays it again in spite of the file.
  for (bool ancien : {false, true}) {
    TFluxLecture f(octets);
    LireCatalogueColonnes(f, 3, ancien);
    const TypeColonne lue = Colonne(GenreElevesEcran, "ColEleveSexe");
    EXPECT_EQ((lue.Drapeaux & ColonneAffichee) != 0, ancien);
    // 5000 and -3 are both replaced by the default 20, while 44 is accepted as it stands.
    EXPECT_EQ(lue.Largeurs[0], 20);
    EXPECT_EQ(lue.Largeurs[1], 20);
    EXPECT_EQ(lue.Largeurs[2], 44);
  }
  EXPECT_EQ(Ecrire(GroupeImpression), avant);
  // A section announced longer than the file: nothing applied.
  FixerRangColonne(GenreElevesEcran, QStringLiteral("ColEleveSexe"), 4);
  TFluxLecture court(octets);
  // Three records are present and four announced. The rank stays 4 although the third record says
  // 30, so the length is checked before anything is applied.
  EXPECT_THROW(LireCatalogueColonnes(court, 4), EReadVekError);
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveSexe").Rang, 4);
}

TEST_F(Catalogue, LargeursParDefautRetablies) {
  CatalogueNeuf();
  // Screen classes count from 1 and widths from 0: class 2 is Largeurs[1].
  FixerLargeurEcranColonne(GenreGroupesEcran, QStringLiteral("ColGroupeNotation"), 2, 90);
  FixerLargeurEcranColonne(GenreGroupesEcran, QStringLiteral("ColGroupeNotation"), 5, 91);  // no class 5
  EXPECT_EQ(Colonne(GenreGroupesEcran, "ColGroupeNotation").Largeurs[1], 90);
  // Puts back the default widths of this column: the second goes from 90 to 40.
  RetablirLargeursColonne(GenreGroupesEcran, QStringLiteral("ColGroupeNotation"));
  const TypeColonne c = Colonne(GenreGroupesEcran, "ColGroupeNotation");
  EXPECT_EQ(std::vector<int32_t>(c.Largeurs, c.Largeurs + 10),
            (std::vector<int32_t>{33, 40, 40, 45, 0, 0, 0, 0, 0, 110}));
  int32_t l[NombreLargeursColonne];
  EXPECT_TRUE(LargeursParDefaut(GenreProfesseursEcran, QStringLiteral("ColProfBidon"), l));
  EXPECT_EQ(l[0], 0);
  EXPECT_EQ(l[IndiceLargeurImpression], 16);
  // An unknown column gives false instead of a set of default widths.
  EXPECT_FALSE(LargeursParDefaut(GenreProfesseursEcran, QStringLiteral("ColProfAge"), l));
}

// Dates become keys with the year first, so that comparing text compares dates. The year keeps the
// digits it was typed with: "31/12/99" gives "991231" and "31/12/2024" gives "20241231".
TEST(KalColon, CleTriDate) {
  struct Cas {
    const char* Texte;
    const char* Cle;
  };
  const Cas cas[] = {
      {"31/12/99", "991231"},
      {"01/01/00", "000101"},
      {"31/12/2024", "20241231"},
      {"01/01/2025", "20250101"},
      {"", ""},
  };
  for (const Cas& c : cas) {
    ChaineCourte<40> cle;
    // Filled beforehand so that the empty date has something to clear: its key must come out
    // empty.
    cle.Affecter(std::string_view("x"));
    CleTriDate(QString::fromLatin1(c.Texte), cle);
    EXPECT_EQ(cle.Texte(), c.Cle) << c.Texte;
  }
  ChaineCourte<40> fin2024, debut2025;
  CleTriDate(QStringLiteral("31/12/2024"), fin2024);
  CleTriDate(QStringLiteral("01/01/2025"), debut2025);
  // As typed, "31/12/2024" would sort after "01/01/2025"; the keys 20241231 and 20250101 put them
  // in the right order.
  EXPECT_LT(ComparaisonString(&fin2024, &debut2025, 41), 0);
}

TEST(KalColon, NumerosDesAutresListes) {
  struct Cas {
    uint8_t (*Fonction)(const QString&);
    const char* Nom;
    uint8_t Numero;
  };
  // 0 means that the list does not have the column. The prefix counts, so "ColGEleveNom" is
  // unknown to the student list. The two selection lists differ in their third column, class in
  // one and birth date in the other, and each refuses the other's name.
  const Cas cas[] = {
      {NumeroColonneEleve, "ColEleveNom", 1},
      {NumeroColonneEleve, "ColEleveDernClasse", 28},
      {NumeroColonneEleve, "ColEleveResp1Civil", 29},
      {NumeroColonneEleve, "ColEleveResp2Ville", 42},
      {NumeroColonneEleve, "ColGEleveNom", 0},
      {NumeroColonneSelectionEleve, "ColAffichageClasseEleve", 3},
      {NumeroColonneSelectionEleve, "ColAffichagedateNaissanceEleve", 0},
      {NumeroColonneSelectionEleveNaissance, "ColAffichagedateNaissanceEleve", 3},
      {NumeroColonneSelectionEleveNaissance, "ColAffichageClasseEleve", 0},
      {NumeroColonneService, "ColServiceCoefficientGeneral", 7},
      {NumeroColonneService, "ColServiceServiceRattachement", 0},
      {NumeroColonneProfesseur, "ColProfPrenom", 3},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.Fonction(QString::fromLatin1(c.Nom)), c.Numero) << c.Nom;
}

TEST(KalColon, CacheDesGroupesDesEleves) {
  // The cache is global; dropping it first makes the refusal below independent of the tests run
  // before.
  DetruireCacheGroupesEleves();
  EXPECT_FALSE(AjouterGroupesEleveCache(3, QStringLiteral("G1")));  // no cache
  CreerCacheGroupesEleves();
  EXPECT_TRUE(AjouterGroupesEleveCache(7, QStringLiteral("Latin, Grec")));
  // A student without groups is a valid entry, different from a student missing from the cache.
  EXPECT_TRUE(AjouterGroupesEleveCache(2, QString()));
  // The first text is kept for a student already present, as the reading below confirms.
  EXPECT_FALSE(AjouterGroupesEleveCache(7, QStringLiteral("Autre")));
  EXPECT_TRUE(PositionnerCacheGroupesEleves(7));
  EXPECT_EQ(GroupesEleveCourant(), QStringLiteral("Latin, Grec"));
  EXPECT_FALSE(PositionnerCacheGroupesEleves(5));
  // After a failed search the current text is empty, not that of the student found before.
  EXPECT_EQ(GroupesEleveCourant(), QString());
  CreerCacheGroupesEleves();  // anew, empty
  EXPECT_FALSE(PositionnerCacheGroupesEleves(7));
  DetruireCacheGroupesEleves();
  EXPECT_EQ(CacheGroupesEleves, nullptr);
  // Destroying a cache that is already gone must do nothing.
  DetruireCacheGroupesEleves();
}

// Column numbers start at 1 in each list; 0 is the answer for an unknown or empty name.
TEST(KalColon, NumerosDeColonnes) {
  EXPECT_EQ(NumeroColonneClasse("ColClasseNom"), 1);
  EXPECT_EQ(NumeroColonneClasse("ColClasseEffectif"), 2);
  EXPECT_EQ(NumeroColonneClasse("ColClasseDateConseil"), 7);
  EXPECT_EQ(NumeroColonneClasse("colclassenom"), 0);  // exact case
  EXPECT_EQ(NumeroColonneClasse("ColGroupeNom"), 0);
  EXPECT_EQ(NumeroColonneGroupe("ColGroupeNotation"), 4);
  EXPECT_EQ(NumeroColonneGroupe(""), 0);
  EXPECT_EQ(NumeroColonneMatiere("ColMatiereEquivalence"), 3);
}

TEST(KalColon, TableTriParClesPuisNumero) {
  // The pointer serves both as the table's handle and as its current record: rows are filled
  // through t, then inserted.
  TypeLigneTri* t = nullptr;
  CreerTableTri(t);
  ASSERT_NE(t, nullptr);
  struct Ligne {
    const char* Cle1;
    const char* Cle2;
    uint32_t Numero;
  };
  // Expected order by first key, then second: a/z (7), a/z (3), B/a (2), b/x (4). "B" comes before
  // "b" here because case is ignored and "a" precedes "x".
  const Ligne lignes[] = {{"b", "x", 4}, {"a", "z", 7}, {"B", "a", 2}, {"a", "z", 3}};
  for (const Ligne& l : lignes) {
    // Clears what the previous row left in the shared record before the new keys are written.
    std::memset(static_cast<void*>(t), 0, sizeof(TypeLigneTri));
    CleDeTri(QString::fromLatin1(l.Cle1), t->CleTri1);
    CleDeTri(QString::fromLatin1(l.Cle2), t->CleTri2);
    t->NumeroLigne = l.Numero;
    AjouterEnregistrement(t);
    EXPECT_EQ(StatutTable, StatutTrouve);
  }
  // A second row for the same record is refused.
  t->NumeroLigne = 4;
  AjouterEnregistrement(t);
  EXPECT_EQ(StatutTable, StatutDoublon);
  std::vector<uint32_t> ordre;
  // Index 1 is the one ordered by the sort keys.
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    ordre.push_back(uint32_t{t->NumeroLigne});
    EnregistrementSuivant(t, 1);
  }
  EXPECT_EQ(ordre, (std::vector<uint32_t>{7, 3, 2, 4}));  // case-insensitive keys, ties in insertion order
  ChaineCourte<40> cle;
  // A text of 50 characters is cut to the 40 that the key can hold.
  CleDeTri(QString(50, u'x'), cle);
  EXPECT_EQ(cle.Longueur, 40);
  CreerTableTri(t);  // frees the old one
  EXPECT_EQ(NombreEnregistrements(t), 0u);
  DetruireTableTri(t);
  EXPECT_EQ(t, nullptr);
  // The first call set t to null, and a second one on null must be accepted.
  DetruireTableTri(t);
}

}  // namespace
