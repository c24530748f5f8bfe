#include "KalImportASCII.h"

#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalProfesseur.h"
#include "KalResponsable.h"
#include "KalService.h"
#include "KalShell.h"
#include "OctetsBase.h"
#include "Dates.h"
#include "TableInd.h"

#include <QDate>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

template <class T>
std::vector<T> Enregistrements(T* Table) {
  std::vector<T> l;
  for (uint32_t k = 1; k <= NumeroMaximalTable(Table); ++k)
    if (const void* p = EnregistrementStocke(Table, k)) {
      T r;
      std::memcpy(static_cast<void*>(&r), p, sizeof r);
      l.push_back(r);
    }
  return l;
}

class KalImportASCIITest : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;
  QLocale Avant;
  static void SetUpTestSuite() {
    if (TableColonnes == nullptr) ConstruireCatalogueColonnes();
  }
  void SetUp() override {
    Avant = QLocale();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    FixerInteraction(&Interaction);
    EntreeEnseignant = false;
    ASSERT_TRUE(NouvelleBase());
  }
  void TearDown() override {
    LibererBase();
    FixerInteraction(nullptr);
    QLocale::setDefault(Avant);
  }
  // The chosen student fields, in that order.
  void Choisir(const QStringList& Mots) {
    for (const QString& n : NomsColonnesGenre(GenreElevesImport)) ModifierDrapeauxColonne(GenreElevesImport, n, false, ColonneAffichee);
    QStringList noms;
    for (const QString& m : Mots) {
      noms << "ColEleve" + m;
      ModifierDrapeauxColonne(GenreElevesImport, "ColEleve" + m, true, ColonneAffichee);
    }
    NumeroterColonnesAffichees(GenreElevesImport, noms);
  }
  std::vector<TypeEleve> Eleves() {
    std::vector<TypeEleve> l;
    for (const TypeEleve& e : Enregistrements(TableEleves))
      if (e.Nom.Taille() > 0) l.push_back(e);
    return l;
  }
  QString NomClasse(uint32_t k) {
    for (uint32_t i = 1; i <= NumeroMaximalTable(TableClasses); ++i)
      if (i == k) {
        TypeClasse c;
        std::memcpy(static_cast<void*>(&c), EnregistrementStocke(TableClasses, i), sizeof c);
        return c.Nom.EnQString();
      }
    return QString();
  }
};

TEST_F(KalImportASCIITest, LesChampsChoisisEtLaClasse) {
  Choisir({"Nom", "Prenom", "Classe"});
  EXPECT_EQ(ChampsImportChoisis(), (std::vector<int>{1, 2, 5}));
  // Twice the same line: one student, in 4B created for him; extra fields ignored.
  EXPECT_EQ(ImporterTexte("DUPONT;Marie;4B;en trop\r\nDUPONT;Marie;4B\r\n", ImportEleves, ';', false), 2);
  auto l = Eleves();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].Prenoms.EnQString(), "Marie");
  EXPECT_EQ(NomClasse(l[0].Annees[1].Classe), "4B");
  EXPECT_TRUE(FichierKAL.Modifie());
  // Imported again without a class: he stays in 4B; with another class he moves.
  Choisir({"Nom", "Prenom"});
  EXPECT_EQ(ImporterTexte("DUPONT;Marie\n", ImportEleves, ';', false), 1);
  EXPECT_EQ(NomClasse(Eleves()[0].Annees[1].Classe), "4B");
  Choisir({"Nom", "Prenom", "Classe"});
  EXPECT_EQ(ImporterTexte("DUPONT;Marie;3C\n", ImportEleves, ';', false), 1);
  ASSERT_EQ(Eleves().size(), 1u);
  EXPECT_EQ(NomClasse(Eleves()[0].Annees[1].Classe), "3C");
}

// A birth date that cannot be one (impossible, today, later) is told and the line not applied,
// never read as no date.
TEST_F(KalImportASCIITest, CasDeLecture) {
  Choisir({"Nom", "Prenom", "Naissance", "Sexe"});
  const QString demain = QLocale().toString(QDate::currentDate().addDays(1), QLocale::ShortFormat);
  const QString aujourdhui = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  struct Cas {
    QString Texte;
    QString Prenom;
    bool AvecDate;
    uint8_t Sexe;
    QString Refus;  // empty: applied
  };
  const auto illisible = [](const QString& d) {
    return QString::fromUtf8("Ligne 1 : la date de naissance « ") + d +
           QString::fromUtf8(" » n'est pas une date de naissance valide.");
  };
  const Cas cas[] = {
      {"MARTIN\tLouis\t03/04/2012\tM\n", "Louis", true, 0, {}},
      {"MARTIN\tLouise\t" + demain + "\tf\n", {}, false, 0, illisible(demain)},
      {"MARTIN\tLouisa\t" + aujourdhui + "\n", {}, false, 0, illisible(aujourdhui)},
      {"MARTIN\tLou\t31/02/2012\n", {}, false, 0, illisible("31/02/2012")},
      {"  MARTIN \t\n", "", false, 0, {}},  // fewer: the empty first name stays empty
      {"  MARTIN \t\tLuc\t\n", {}, false, 0, illisible("Luc")},
      {"MARTIN\tX\t\tF", "X", false, 1, {}},       // no final line break: its last character kept
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Texte.toStdString());
    LibererBase();
    ASSERT_TRUE(NouvelleBase());
    QStringList nonFaites;
    EXPECT_EQ(ImporterTexte(c.Texte, ImportEleves, '\t', false, {}, &nonFaites), c.Refus.isEmpty() ? 1 : 0);
    EXPECT_EQ(nonFaites, c.Refus.isEmpty() ? QStringList() : QStringList{c.Refus});
    auto l = Eleves();
    ASSERT_EQ(l.size(), c.Refus.isEmpty() ? 1u : 0u);
    if (l.empty()) continue;
    EXPECT_EQ(l[0].Nom.EnQString(), "MARTIN");
    EXPECT_EQ(l[0].Prenoms.EnQString(), c.Prenom);
    EXPECT_EQ(l[0].DateNaissance != 0, c.AvecDate);
    EXPECT_EQ(l[0].Sexe, c.Sexe);
  }
}

TEST_F(KalImportASCIITest, LeTitreEtLesLignes) {
  struct Cas {
    const char* Texte;
    bool Titre;
    int32_t Lignes;
  };
  // CR, LF and CR LF each end a line.
  for (Cas c : {Cas{"", false, 0}, Cas{"a\n", false, 1}, Cas{"a\nb", false, 2}, Cas{"titre\r\na\r\n", true, 1},
                Cas{"titre", true, 0}, Cas{"a\rb\rc\r", false, 3}, Cas{"a\r\nb\rc\nd", false, 4},
                Cas{"titre\ra\n\rb", true, 3}}) {
    EXPECT_EQ(CompterLignesImport(c.Texte, c.Titre), c.Lignes) << c.Texte;
  }
  Choisir({"Nom"});
  EXPECT_EQ(ImporterTexte("Nom\nDURAND\n", ImportEleves, '\t', true), 1);
  ASSERT_EQ(Eleves().size(), 1u);
  EXPECT_EQ(Eleves()[0].Nom.EnQString(), "DURAND");
}

// CR, LF and CR LF each end a line; a field loses its blanks and tabs at its ends, then one
// pair of enclosing quotes; a tab inside it is a blank; the separator ends a field even
// between quotes.
TEST(KalImportASCII, LeLecteurDeLignes) {
  const struct {
    const char* Texte;
    std::vector<QStringList> Lignes;
  } cas[] = {
      {"A;B\rC;D\r\nE;F\nG", {{"A", "B"}, {"C", "D"}, {"E", "F"}, {"G"}}},
      {"a\r\rb\n\r\nc\r\n", {{"a"}, {""}, {"b"}, {""}, {"c"}}},
      {"\"DUPONT\";\t\" Jean \" ;\"\";\"", {{"DUPONT", "Jean", "", "\""}}},
      {"LE\tBRUN;\"\"\"x\"\"\"", {{"LE BRUN", "\"\"x\"\""}}},
      {"\"a;b\"\r", {{"\"a", "b\""}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Texte);
    TLecteurImport l(QString::fromUtf8(c.Texte), u';');
    std::vector<QStringList> lignes;
    while (!l.Fin()) lignes.push_back(l.LireLigne());
    EXPECT_EQ(lignes, c.Lignes);
    EXPECT_EQ(CompterLignesImport(QString::fromUtf8(c.Texte), false), static_cast<int32_t>(c.Lignes.size()));
  }
}

TEST_F(KalImportASCIITest, UnChampTresLongEtLesAccents) {
  TLecteurImport l(QString(10000, 'x') + ";fin", ';');
  const QStringList champs = l.LireLigne();
  ASSERT_EQ(champs.size(), 2);
  EXPECT_EQ(champs[0].size(), LongueurChampImport);
  EXPECT_EQ(champs[1], "fin");
  QStringEncoder ansi("windows-1252");
  const QByteArray cp1252 = ansi(QString::fromUtf8("Hélène;Œuvre\n"));
  EXPECT_EQ(DecoderTexteImport(cp1252), QString::fromUtf8("Hélène;Œuvre\n"));
  EXPECT_EQ(DecoderTexteImport(QString::fromUtf8("Hélène").toUtf8()), QString::fromUtf8("Hélène"));
  EXPECT_EQ(DecoderTexteImport("\xEF\xBB\xBFH\xC3\xA9l\xC3\xA8ne"), QString::fromUtf8("Hélène"));
  Choisir({"Nom", "Prenom"});
  EXPECT_EQ(ImporterTexte(DecoderTexteImport(ansi(QString::fromUtf8("MÉRIEUX;Hélène\n"))), ImportEleves, ';', false), 1);
  ASSERT_EQ(Eleves().size(), 1u);
  EXPECT_EQ(Eleves()[0].Prenoms.EnQString(), QString::fromUtf8("Hélène"));
  EXPECT_EQ(Eleves()[0].Nom.EnQString(), QString::fromUtf8("MÉRIEUX"));
}

// A student is the same whatever the case of his name's letters, accented ones included, in
// the import that added him and in a later one.
TEST_F(KalImportASCIITest, UnEleveSeRetrouveQuelleQueSoitLaCasse) {
  Choisir({"Nom", "Prenom", "Sexe"});
  EXPECT_EQ(ImporterTexte(QString::fromUtf8("MÉRIEUX;Hélène;M\nmérieux;HÉLÈNE;F\n"), ImportEleves, ';', false), 2);
  EXPECT_EQ(ImporterTexte(QString::fromUtf8("Mérieux;hélène;M\nMÉRIEUX;Héloïse;F\n"), ImportEleves, ';', false), 2);
  const auto l = Eleves();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].Nom.EnQString(), QString::fromUtf8("MÉRIEUX"));
  EXPECT_EQ(l[0].Prenoms.EnQString(), QString::fromUtf8("Hélène"));
  EXPECT_EQ(l[0].Sexe, 0);
  EXPECT_EQ(l[1].Prenoms.EnQString(), QString::fromUtf8("Héloïse"));
}

// A line finds every student of its name whatever the case of its letters, accented ones in the
// middle of the name included, and no other: not the names that sort between two case forms of
// it, nor those a letter or an accent keeps apart. Its class is the one of exactly that name.
TEST_F(KalImportASCIITest, UneLigneTrouveTousLesElevesDeSonNomEtAucunAutre) {
  const auto u = [](const char* t) { return QString::fromUtf8(t); };
  const struct {
    const char* Nom;
    const char* Prenom;
    const char* Naissance;
  } base[] = {
      {"MÉRIEUX", "Hélène", "01/02/2010"}, {"MÊME", "Paul", ""},
      {"mérieux", "hélène", "01/02/2010"}, {"MÉRIEUX", "Jules", ""},
      {"MèRIEUX", "Anne", "03/03/2010"},   {"MÉRIEUY", "Anne", "03/03/2010"},
      {"mÉrIeUx", "Zoé", "04/04/2010"},    {"MÉRIEUXA", "Zoé", "04/04/2010"},
      {"MERIEUX", "Zoé", "04/04/2010"},
  };
  const struct {
    const char* Ligne;
    int Eleve;  // the student of the base the line updates (from 1), 0 for none
    int Ajoutes;
    const char* Refus;
  } cas[] = {
      {"MÉRIEUX;HÉLÈNE;01/02/2010;4b", 0, 0,
       "Ligne 1 : 2 élèves « MÉRIEUX HÉLÈNE » nés le 01/02/2010 sont dans la base : la ligne ne dit pas lequel."},
      {"Mérieux;Jules;05/05/2010;4b", 0, 0,
       "Ligne 1 : l'élève « Mérieux Jules » né(e) le 05/05/2010 n'est pas dans la base, mais l'élève « MÉRIEUX "
       "Jules » sans date de naissance y est : la ligne ne dit pas si c'est le même élève."},
      {"MÉRIEUX;;;4b", 0, 0,
       "Ligne 1 : l'élève « MÉRIEUX » sans date de naissance n'est pas dans la base, mais 4 élèves « MÉRIEUX » y "
       "sont à un prénom ou une date de naissance près : la ligne ne dit pas si c'est l'un d'eux."},
      {"mérieux;ZOÉ;04/04/2010;4b", 7, 0, nullptr},
      {"MÈRIEUX;anne;03/03/2010;4b", 5, 0, nullptr},
      {"mériEUY;ANNE;03/03/2010;4b", 6, 0, nullptr},
      {"même;PAUL;;4b", 2, 0, nullptr},
      {"MERIEUX;Hélène;01/02/2010;4b", 0, 1, nullptr},
      {"MÊME;Paul;;4B", 0, 0, "Ligne 1 : la classe « 4B » n'a pas pu être créée."},
  };
  Choisir({"Nom", "Prenom", "Naissance", "Classe"});
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Ligne);
    LibererBase();
    ASSERT_TRUE(NouvelleBase());
    TypeClasse classe;
    ViderClasse(classe);
    classe.Nom.Affecter(u("4b"));
    ASSERT_TRUE(AjouterClasse(classe));
    const uint32_t quatreB = NumeroEnregistrement(TableClasses);
    std::vector<uint32_t> numeros;
    for (const auto& b : base) {
      TypeEleve e;
      ViderEleve(e);
      e.Nom.Affecter(u(b.Nom));
      e.Prenoms.Affecter(u(b.Prenom));
      e.DateNaissance = *b.Naissance == 0 ? 0 : ChaineEnDate(b.Naissance);
      ASSERT_TRUE(AjouterEleve(e, 0)) << b.Nom;
      numeros.push_back(NumeroEnregistrement(TableEleves));
    }
    QStringList nonFaites;
    EXPECT_EQ(ImporterTexte(u(c.Ligne), ImportEleves, ';', false, {}, &nonFaites), c.Refus == nullptr ? 1 : 0);
    EXPECT_EQ(nonFaites, c.Refus == nullptr ? QStringList() : QStringList{u(c.Refus)});
    EXPECT_EQ(NombreEleves(), std::size(base) + static_cast<std::size_t>(c.Ajoutes));
    for (std::size_t i = 0; i < numeros.size(); ++i) {
      TypeEleve e;
      std::memcpy(static_cast<void*>(&e), EnregistrementStocke(TableEleves, numeros[i]), sizeof e);
      EXPECT_EQ(e.Annees[1].Classe, static_cast<int>(i) + 1 == c.Eleve ? quatreB : 0u) << base[i].Nom;
    }
  }
}

TEST_F(KalImportASCIITest, LesLiensElevesGroupes) {
  Choisir({"Nom", "Prenom", "Naissance"});
  ASSERT_EQ(ImporterTexte("PETIT;Jean;05/06/2011\n", ImportEleves, ';', false), 1);
  EXPECT_EQ(ImporterTexte("PETIT;Jean;05/06/2011;LATIN;GREC\nPETIT;Jean;05/06/2011;LATIN\n", ImportLiensGroupes, ';',
                          false),
            2);
  auto l = Eleves();
  ASSERT_EQ(l.size(), 1u);
  std::vector<QString> groupes;
  for (const TypeRelationGroupeEleve& r : Enregistrements(TableRelationsGroupeEleve)) {
    TypeGroupe g;
    std::memcpy(static_cast<void*>(&g), EnregistrementStocke(TableGroupes, r.Groupe), sizeof g);
    groupes.push_back(g.Nom.EnQString());
  }
  std::sort(groupes.begin(), groupes.end());
  EXPECT_EQ(groupes, (std::vector<QString>{"GREC", "LATIN"}));
}

// A links file names the students of a base built by the students' import in every case form
// of their names (ASCII and accented capitals, composed or not): each line finds its student,
// none is added, and the saved base is the same bytes whatever the form. A student the base
// does not hold is named, never made, and his line makes no group.
TEST_F(KalImportASCIITest, LesLiensTrouventLEleveQuelleQueSoitLaCasse) {
  Choisir({"Nom", "Prenom", "Naissance", "Classe"});
  ASSERT_EQ(ImporterTexte(QString::fromUtf8("DUPONT;Jean;03/02/2010;3A\n"
                                            "NOUVEAU;Élise;01/06/2010;3A\n"
                                            "NOËL;Zoë;14/11/2010;3B\n"
                                            "BŒUF;Anaïs;25/12/2009;3B\n"),
                          ImportEleves, ';', false),
            4);
  ASSERT_EQ(NombreEleves(), 4u);
  QTemporaryDir dossier;
  const QString depart = dossier.filePath("depart.kal");
  EnregistrerOctetsBase(depart);
  const uint32_t groupesAvant = NombreGroupes();
  // Name and first name of each student, in the form of the case.
  const struct {
    const char* Forme;
    const char* Noms[4][2];
    bool Decomposee;
  } cas[] = {
      {"telle quelle", {{"DUPONT", "Jean"}, {"NOUVEAU", "Élise"}, {"NOËL", "Zoë"}, {"BŒUF", "Anaïs"}}, false},
      {"minuscules", {{"dupont", "jean"}, {"nouveau", "élise"}, {"noël", "zoë"}, {"bœuf", "anaïs"}}, false},
      {"capitales", {{"DUPONT", "JEAN"}, {"NOUVEAU", "ÉLISE"}, {"NOËL", "ZOË"}, {"BŒUF", "ANAÏS"}}, false},
      {"initiales", {{"Dupont", "Jean"}, {"Nouveau", "Élise"}, {"Noël", "Zoë"}, {"Bœuf", "Anaïs"}}, false},
      {"mêlées", {{"dUpOnT", "jEAN"}, {"nOuVeAu", "éLISE"}, {"nOëL", "ZOë"}, {"bŒuF", "AnAÏs"}}, false},
      {"minuscules décomposées", {{"dupont", "jean"}, {"nouveau", "élise"}, {"noël", "zoë"}, {"bœuf", "anaïs"}}, true},
      {"capitales décomposées", {{"DUPONT", "JEAN"}, {"NOUVEAU", "ÉLISE"}, {"NOËL", "ZOË"}, {"BŒUF", "ANAÏS"}}, true},
  };
  const char* dates[4] = {"03/02/2010", "01/06/2010", "14/11/2010", "25/12/2009"};
  const char* groupes[4] = {";Allemand;Latin", ";Allemand", ";Théâtre;Latin", ";Théâtre"};
  QByteArray reference;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Forme);
    LibererBase();
    ASSERT_TRUE(OuvrirBase(depart));
    QString texte;
    for (int i = 0; i < 4; ++i)
      texte += QString::fromUtf8(c.Noms[i][0]) + u';' + QString::fromUtf8(c.Noms[i][1]) + u';' +
               QString::fromUtf8(dates[i]) + QString::fromUtf8(groupes[i]) + u'\n';
    texte += QString::fromUtf8("MARTIN;Paul;05/05/2010;Chinois\n");
    if (c.Decomposee) {
      const QString d = texte.normalized(QString::NormalizationForm_D);
      ASSERT_NE(d, texte);
      texte = d;
    }
    QStringList nonFaites;
    EXPECT_EQ(ImporterTexte(texte, ImportLiensGroupes, ';', false, {}, &nonFaites), 4);
    EXPECT_EQ(nonFaites,
              QStringList{QString::fromUtf8("Ligne 5 : l'élève « MARTIN Paul » né(e) le 05/05/2010 n'est pas dans la base.")});
    EXPECT_EQ(NombreEleves(), 4u);
    EXPECT_EQ(NombreGroupes() - groupesAvant, 3u);
    std::vector<std::pair<QString, QString>> liens;
    for (const TypeRelationGroupeEleve& r : Enregistrements(TableRelationsGroupeEleve)) {
      TypeGroupe g;
      TypeEleve e;
      std::memcpy(static_cast<void*>(&g), EnregistrementStocke(TableGroupes, r.Groupe), sizeof g);
      std::memcpy(static_cast<void*>(&e), EnregistrementStocke(TableEleves, r.Eleve), sizeof e);
      liens.emplace_back(e.Nom.EnQString(), g.Nom.EnQString());
    }
    std::sort(liens.begin(), liens.end());
    const auto u = [](const char* t) { return QString::fromUtf8(t); };
    EXPECT_EQ(liens, (std::vector<std::pair<QString, QString>>{{u("BŒUF"), u("Théâtre")},
                                                                {u("DUPONT"), u("Allemand")},
                                                                {u("DUPONT"), u("Latin")},
                                                                {u("NOUVEAU"), u("Allemand")},
                                                                {u("NOËL"), u("Latin")},
                                                                {u("NOËL"), u("Théâtre")}}));
    const QByteArray octets = EnregistrerOctetsBase(dossier.filePath("liens.kal"));
    if (reference.isEmpty())
      reference = octets;
    else
      EXPECT_OCTETS_EGAUX(octets, reference);
  }
}

// A later import that puts a group member in another class carries the group along: the
// group's service gets a part for his new class, and the part of the class he left, where no
// other member is, goes with him.
TEST_F(KalImportASCIITest, UnChangementDeClasseImporteSuitLeGroupe) {
  Choisir({"Nom", "Prenom", "Naissance", "Classe"});
  ASSERT_EQ(ImporterTexte("PETIT;Jean;05/06/2011;4B\nGRAND;Paul;01/02/2011;4B\n", ImportEleves, ';', false), 2);
  ASSERT_EQ(ImporterTexte("PETIT;Jean;05/06/2011;LATIN\n", ImportLiensGroupes, ';', false), 1);
  ViderMatiere(*TableMatieres);
  TableMatieres->Libelle = "Latin";
  TableMatieres->Code = "LAT";
  ASSERT_TRUE(AjouterMatiere(0x0000FFFFu, false));
  const uint32_t matiere = NumeroEnregistrement(TableMatieres);
  ViderProfesseur(*TableProfesseurs);
  TableProfesseurs->Nom = "Riviere";
  ASSERT_TRUE(AjouterProfesseur());
  const uint32_t professeur = NumeroEnregistrement(TableProfesseurs);
  ASSERT_EQ(Enregistrements(TableRelationsGroupeEleve).size(), 1u);
  const uint32_t groupe = Enregistrements(TableRelationsGroupeEleve)[0].Groupe;
  ASSERT_TRUE(CreerService(matiere, professeur, 0, groupe));
  // The classes of the group's parts, by name.
  const auto parties = [&] {
    std::vector<QString> classes;
    for (const TypeService& s : Enregistrements(TableServices))
      if (s.Groupe == groupe && s.Classe != 0) classes.push_back(NomClasse(s.Classe));
    std::sort(classes.begin(), classes.end());
    return classes;
  };
  ASSERT_EQ(parties(), std::vector<QString>{"4B"});

  ASSERT_EQ(ImporterTexte("PETIT;Jean;05/06/2011;3C\n", ImportEleves, ';', false), 1);
  EXPECT_EQ(parties(), std::vector<QString>{"3C"});
}

TEST_F(KalImportASCIITest, OptionsEtResponsables) {
  Choisir({"Nom", "Option1", "Resp1Nom", "Resp1CP", "Resp2Nom", "Resp2CP", "Resp2Ville"});
  const QString ligne = QString::fromUtf8("ROUX;Espagnol renforcé;ROUX;75011;BLANC;69001;Lyon\n");
  EXPECT_EQ(ImporterTexte(ligne + ligne, ImportEleves, ';', false), 2);
  const auto eleves = Eleves();
  ASSERT_EQ(eleves.size(), 1u);
  uint32_t matiere = 0;
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableMatieres); ++k)
    if (auto* m = static_cast<const TypeMatiere*>(EnregistrementStocke(TableMatieres, k));
        m != nullptr && m->Libelle.EnQString() == QString::fromUtf8("Espagnol renforcé")) {
      matiere = k;
      EXPECT_EQ(m->Code.EnQString(), "ESPAGN");
    }
  ASSERT_NE(matiere, 0u);
  int options = 0;
  for (const TypeRelationMatiereEleve& r : Enregistrements(TableRelationsMatiereEleve))
    if (r.Matiere == matiere && r.Annee == 1) {
      ++options;
      EXPECT_EQ(r.Rang, 1u);
    }
  EXPECT_EQ(options, 1);  // the same line twice gives the option once
  ASSERT_NE(eleves[0].Responsable, 0u);
  TypeResponsable r;
  std::memcpy(static_cast<void*>(&r), EnregistrementStocke(TableResponsables, eleves[0].Responsable), sizeof r);
  EXPECT_EQ(r.Parties[0].Nom.EnQString(), "ROUX");
  EXPECT_EQ(r.Parties[0].Destinataire, 1);
  EXPECT_EQ(r.Parties[1].Ville.EnQString(), "Lyon");
  EXPECT_EQ(r.Parties[1].Destinataire, 1);  // its own address, another postcode
}

// An import stopped at its last line, every line before it applied (students added and moved to
// other classes, classes, places, subjects, guardians and groups created, options and group
// members added), leaves the base as it was: saved, the same bytes as before; and with its
// modified mark as it was. Run to its end, the same import changes the base.
TEST_F(KalImportASCIITest, UneImportationArreteeASaDerniereLigneLaisseLaBaseOctetPourOctet) {
  Choisir({"Nom", "Prenom", "Naissance", "Classe"});
  ASSERT_EQ(ImporterTexte("PETIT;Jean;05/06/2011;4B\nGRAND;Paul;01/02/2011;4B\nMOYEN;Luc;03/03/2011;4A\n"
                          "LONG;Eva;04/04/2011;4A\n",
                          ImportEleves, ';', false),
            4);
  ASSERT_EQ(ImporterTexte("PETIT;Jean;05/06/2011;Latin\nLONG;Eva;04/04/2011;Latin;Chorale\n", ImportLiensGroupes, ';', false), 2);
  QTemporaryDir dossier;
  const struct {
    const char* Nom;
    uint8_t Genre;
    QStringList Champs;
    const char* Texte;
  } cas[] = {
      {"élèves", ImportEleves, {"Nom", "Prenom", "Naissance", "Classe", "Lieu", "Option1", "Resp1Nom", "Resp1CP"},
       "PETIT;Jean;05/06/2011;4A;Brest;Breton;PETIT;29200\n"
       "NEUF;Zoé;02/02/2011;5C;Quimper;Latin;NEUF;29000\n"
       "GRAND;Paul;01/02/2011;4A;Brest;;;\n"
       "LONG;Eva;04/04/2011;3D;Rennes;Grec;LONG;35000\n"},
      {"liens", ImportLiensGroupes, {}, "GRAND;Paul;01/02/2011;Latin;Chorale\nNEUF;Léo;03/05/2011;Théâtre\nMOYEN;Luc;03/03/2011;Échecs\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    if (!c.Champs.isEmpty()) Choisir(c.Champs);
    // Saved under one name: the header holds it.
    const QByteArray avant = EnregistrerOctetsBase(dossier.filePath("ecole.kal"));
    EXPECT_FALSE(FichierKAL.Modifie());
    int derniere = 0;
    EXPECT_THROW(ImporterTexte(QString::fromUtf8(c.Texte), c.Genre, ';', false,
                               [&derniere](int p) {
                                 if (p == 100) {
                                   ++derniere;
                                   throw std::runtime_error("arrêt à la dernière ligne");
                                 }
                               }),
                 std::runtime_error);
    EXPECT_EQ(derniere, 1);
    EXPECT_FALSE(FichierKAL.Modifie());
    EXPECT_OCTETS_EGAUX(EnregistrerOctetsBase(dossier.filePath("ecole.kal")), avant);
    EXPECT_GT(ImporterTexte(QString::fromUtf8(c.Texte), c.Genre, ';', false), 0);
    EXPECT_NE(EnregistrerOctetsBase(dossier.filePath("ecole.kal")), avant);
  }
}

TEST(KalImportASCII, MessagesDeFin) {
  struct Cas {
    uint8_t Genre;
    int32_t N;
    const char* Texte;
  };
  for (Cas c : {Cas{ImportEleves, 0, "Aucun article n'a été créé !"}, Cas{ImportEleves, 1, "1 article a pu être créé !"},
                Cas{ImportEleves, 3, "3 articles ont pu être créés !"}, Cas{ImportLiensGroupes, 0, "Aucun élève n'a été traité !"},
                Cas{ImportLiensGroupes, 1, "1 élève a pu être traité !"}, Cas{ImportLiensGroupes, 2, "2 élèves ont pu être traités !"}})
    EXPECT_EQ(MessageFinImport(c.Genre, c.N), QString::fromUtf8(c.Texte));
}

}  // namespace
