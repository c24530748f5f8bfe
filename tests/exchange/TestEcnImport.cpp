#include "EcnImport.h"

#include "ClavierAzerty.h"
#include "Dates.h"
#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalImportASCII.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalShell.h"
#include "OctetsBase.h"
#include "TableInd.h"
#include "VCLSelection.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Text as UTF-16 little-endian bytes after Marque.
QByteArray Utf16(const char* Marque, const char16_t* Texte) {
  QByteArray b(Marque);
  for (const char16_t* c = Texte; *c != 0; ++c) {
    b.append(static_cast<char>(*c & 0xFF));
    b.append(static_cast<char>(*c >> 8));
  }
  return b;
}

// The word-wrapped text of the label holds in its place, none of it cut at its bottom edge.
::testing::AssertionResult LuEnEntier(const QLabel* L) {
  QCoreApplication::sendPostedEvents();
  const QRect place = L->contentsRect();
  const int hauteur = L->fontMetrics().boundingRect(QRect(0, 0, place.width(), 10000), Qt::TextWordWrap, L->text()).height();
  if (hauteur <= place.height()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "« " << L->text().toStdString() << " » : " << hauteur << " pixels de haut pour "
                                       << place.height();
}

class EcnImportTest : public ::testing::Test {
 protected:
  QTemporaryDir D;
  InteractionScriptee Interaction;
  static void SetUpTestSuite() {
    if (TableColonnes == nullptr) ConstruireCatalogueColonnes();
  }
  void SetUp() override {
    FixerInteraction(&Interaction);
    EntreeEnseignant = false;
    ASSERT_TRUE(NouvelleBase());
    InitialiserOptionsImport();
    RepertoireImportASCII.clear();
    for (const QString& n : NomsColonnesGenre(GenreElevesImport)) AfficherColonneCatalogue(GenreElevesImport, n, false);
    for (const char* n : {"ColEleveNom", "ColElevePrenom"}) AfficherColonneCatalogue(GenreElevesImport, n, true);
    NumeroterColonnesAffichees(GenreElevesImport, {"ColEleveNom", "ColElevePrenom"});
  }
  void TearDown() override {
    LibererBase();
    FixerInteraction(nullptr);
    // The separator, the title line and the folder a test chose go with it.
    InitialiserOptionsImport();
    RepertoireImportASCII.clear();
  }
  QString Fichier(const QByteArray& Contenu) {
    QFile f(D.filePath("eleves.txt"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Contenu);
    return f.fileName();
  }
  // Texte written to a file whose name is typed in the dialog of that kind, separator ";", then
  // "Importer" clicked: the dialog's comment after the import; Compte gets the one before.
  QString ImporterParLeDialogue(uint8_t Genre, const QString& Texte, QString* Compte = nullptr) {
    TFicheImport f(Genre);
    f.show();
    f.SelPointVirgule->setChecked(true);
    f.EditNomFichier->clear();
    QTest::mouseClick(f.EditNomFichier, Qt::LeftButton);
    TaperAzerty(f.EditNomFichier, Fichier(Texte.toUtf8()));
    if (Compte != nullptr) *Compte = f.Commentaire->text();
    EXPECT_TRUE(f.BtnImporter->isEnabled()) << f.Commentaire->text().toStdString();
    QTest::mouseClick(f.BtnImporter, Qt::LeftButton);
    return f.Commentaire->text();
  }
};

TEST_F(EcnImportTest, ImporterUneListeDEleves) {
  TFicheImport f(ImportEleves);
  EXPECT_EQ(f.TitreImport->text(), QString::fromUtf8("       Importation d'élèves"));
  EXPECT_FALSE(f.GroupBoxChamps->isHidden());
  EXPECT_TRUE(f.SelTab->isChecked());
  EXPECT_EQ(f.VekSelectionChamps->ElementsDestination.Nombre, 2u);
  EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("Sélectionnez le fichier à importer..."));
  EXPECT_FALSE(f.BtnImporter->isEnabled());
  f.EditNomFichier->setText(Fichier("DUPONT\tMarie\nDURAND\tPaul\n"));
  EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("Le fichier contient 2 élèves"));
  EXPECT_TRUE(f.BtnImporter->isEnabled());
  f.CheckSauterTitre->setChecked(true);
  EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("Le fichier contient 1 élève"));
  f.SelAutre->setChecked(true);
  EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("Sélectionnez un séparateur de champs..."));
  EXPECT_FALSE(f.BtnImporter->isEnabled());
  f.SelTab->setChecked(true);
  f.CheckSauterTitre->setChecked(false);
  f.BtnImporter->click();
  EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("2 articles ont pu être créés !"));
  EXPECT_EQ(f.JaugeImport->value(), 100);
  EXPECT_EQ(f.BtnAnnuler->text(), "  Fermer");
  EXPECT_TRUE(f.BtnAnnuler->isEnabled());
  int eleves = 0;
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k)
    if (auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k)); e != nullptr && e->Nom.Taille() > 0) ++eleves;
  EXPECT_EQ(eleves, 2);
  EXPECT_EQ(SeparateurImport, '\t');
  EXPECT_EQ(RepertoireImportASCII, D.path() + '/');
}

// A character the base cannot hold is refused with its line and field, and nothing is imported;
// a letter written with a combining accent is stored composed.
TEST_F(EcnImportTest, UnCaractereHorsDuJeuDeLaBaseEstRefuse) {
  const QString zoe = QStringLiteral("Zoe") + QChar(0x0308);
  const auto eleves = [] {
    std::vector<std::string> v;
    for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k)
      if (auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k)); e != nullptr && e->Nom.Taille() > 0)
        v.push_back(e->Nom.Texte() + ' ' + e->Prenoms.Texte());
    return v;
  };
  {
    TFicheImport f(ImportEleves);
    f.EditNomFichier->setText(Fichier((u"DUPONT\t"_s + zoe + u"\nKOWALSKI\tŁukasz\n"_s).toUtf8()));
    ASSERT_TRUE(f.BtnImporter->isEnabled());
    QTest::mouseClick(f.BtnImporter, Qt::LeftButton);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    const QString m = Interaction.Messages.back();
    EXPECT_TRUE(m.startsWith(u"Ligne 2 : Le caractère « Ł » (U+0141) du champ « Prénom »"_s)) << m.toStdString();
    EXPECT_TRUE(m.endsWith(u"Aucun élève n'a été importé."_s)) << m.toStdString();
    EXPECT_TRUE(eleves().empty());
  }
  {
    TFicheImport f(ImportEleves);
    f.EditNomFichier->setText(Fichier((u"DUPONT\t"_s + zoe + u"\n"_s).toUtf8()));
    QTest::mouseClick(f.BtnImporter, Qt::LeftButton);
    EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("1 article a pu être créé !"));
    EXPECT_EQ(eleves(), std::vector<std::string>{"DUPONT Zo\xEB"});
  }
}

TEST_F(EcnImportTest, LeChampNomResteAImporter) {
  TFicheImport f(ImportEleves);
  TVekSelection* s = f.VekSelectionChamps;
  // Every field back to the origin: the name is refused and stays.
  s->Aucun();
  ASSERT_EQ(s->ElementsDestination.Nombre, 1u);
  EXPECT_EQ(ChampsImportChoisis(), std::vector<int>{1});
}

TEST_F(EcnImportTest, LesLiensEtLeSeparateurMemorise) {
  // The links name a student of the base.
  AfficherColonneCatalogue(GenreElevesImport, "ColEleveNaissance", true);
  NumeroterColonnesAffichees(GenreElevesImport, {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance"});
  ASSERT_EQ(ImporterTexte("PETIT\tJean\t05/06/2011\n", ImportEleves, u'\t', false), 1);
  SeparateurImport = '|';
  TFicheImport f(ImportLiensGroupes);
  EXPECT_EQ(f.TitreImport->text(), QString::fromUtf8("       Importation des liens élève/groupe"));
  EXPECT_TRUE(f.GroupBoxChamps->isHidden());
  EXPECT_TRUE(f.LabelCommentaire->text().startsWith(QString::fromUtf8("Chaque ligne doit correspondre à un élève")));
  EXPECT_TRUE(f.SelAutre->isChecked());
  EXPECT_EQ(f.EditAutre->text(), "|");
  f.EditNomFichier->setText(Fichier("PETIT|Jean|05/06/2011|LATIN\n"));
  f.BtnImporter->click();
  EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("1 élève a pu être traité !"));
}

// Every student-group link as "NAME First name date group" (no date when he has none), sorted.
std::vector<std::string> LiensElevesGroupes() {
  std::vector<std::string> liens;
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableRelationsGroupeEleve); ++k) {
    auto* r = static_cast<const TypeRelationGroupeEleve*>(EnregistrementStocke(TableRelationsGroupeEleve, k));
    if (r == nullptr) continue;
    auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, r->Eleve));
    auto* g = static_cast<const TypeGroupe*>(EnregistrementStocke(TableGroupes, r->Groupe));
    if (e == nullptr || g == nullptr) {
      liens.push_back("?");
      continue;
    }
    const std::string date =
        e->DateNaissance > 0 ? QLocale().toString(JoursVersDate(e->DateNaissance), QLocale::ShortFormat).toStdString() + ' '
                             : std::string();
    liens.push_back(e->Nom.Texte() + ' ' + e->Prenoms.Texte() + ' ' + date + g->Nom.Texte());
  }
  std::sort(liens.begin(), liens.end());
  return liens;
}

// A links file on a base with two MARTIN and two DUPONT Jean, and two students whose names
// differ only by the case of an accented letter: each line names its student by name, first
// name and birth date, all three; a line that does not name exactly one student of the base is
// applied to nobody, and told with its number and why. A blank line is passed over.
TEST_F(EcnImportTest, UneLigneDeLiensQuiNeDesignePasUnSeulEleveNEstAppliqueeANul) {
  const QLocale avant;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  AfficherColonneCatalogue(GenreElevesImport, "ColEleveNaissance", true);
  NumeroterColonnesAffichees(GenreElevesImport, {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance"});
  ASSERT_EQ(ImporterTexte(QString::fromUtf8("MARTIN\tPaul\t01/02/2010\nMARTIN\tHugo\t03/04/2010\n"
                                            "DUPONT\tJean\t05/06/2010\nDUPONT\tJean\t07/08/2011\n"
                                            "MÉRIEUX\tHélène\t12/03/2011\n"),
                          ImportEleves, u'\t', false),
            5);
  ViderEleve(*TableEleves);
  TableEleves->Nom.Affecter(QString::fromUtf8("Mérieux"));
  TableEleves->Prenoms.Affecter(QString::fromUtf8("Hélène"));
  TableEleves->DateNaissance = DateVersJours(QDate(2011, 3, 12));
  ASSERT_TRUE(AjouterEleve(0));
  ASSERT_EQ(NombreEleves(), 6u);
  const uint32_t groupes = NombreGroupes();

  const struct {
    const char* Ligne;
    const char* Raison;  // null: applied
  } cas[] = {
      {"MARTIN;;;Allemand", "le prénom est vide."},
      {"MARTIN", "le prénom est vide."},
      {";Paul;01/02/2010;Allemand", "le nom est vide."},
      {"MARTIN;Paul;;Allemand",
       "l'élève « MARTIN Paul » sans date de naissance n'est pas dans la base, mais l'élève « MARTIN Paul » né(e) le "
       "01/02/2010 y est : la ligne ne dit pas si c'est le même élève."},
      {"DUPONT;Jean;31/02/2010;Latin", "la date de naissance « 31/02/2010 » n'est pas une date de naissance valide."},
      {"DUPONT;Jean;le 5 juin;Latin", "la date de naissance « le 5 juin » n'est pas une date de naissance valide."},
      {"DUPONT;Jean;01/01/2999;Latin", "la date de naissance « 01/01/2999 » n'est pas une date de naissance valide."},
      {"MARTIN;Louis;01/02/2010;Allemand", "l'élève « MARTIN Louis » né(e) le 01/02/2010 n'est pas dans la base."},
      {"MARTIN;Hugo;01/02/2010;Allemand", "l'élève « MARTIN Hugo » né(e) le 01/02/2010 n'est pas dans la base."},
      {"MÉRIEUX;Hélène;12/03/2011;Théâtre",
       "2 élèves « MÉRIEUX Hélène » nés le 12/03/2011 sont dans la base : la ligne ne dit pas lequel."},
      {"", "la ligne est vide."},
      {"MARTIN;Paul;01/02/2010;Allemand", nullptr},
      {"dupont;JEAN;07/08/2011;Latin", nullptr},
  };
  QString texte;
  QStringList refus;
  int appliquees = 0;
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    texte += QString::fromUtf8(cas[i].Ligne) + u'\n';
    if (cas[i].Raison != nullptr)
      refus << QStringLiteral("Ligne %1 : ").arg(i + 1) + QString::fromUtf8(cas[i].Raison);
    else
      ++appliquees;
  }
  EXPECT_EQ(ImporterParLeDialogue(ImportLiensGroupes, texte),
            QStringLiteral("%1 élèves ont pu être traités ! %2 lignes n'ont pas été importées.")
                .arg(appliquees)
                .arg(refus.size()));
  // Eleven lines: the message names the first ten.
  ASSERT_EQ(refus.size(), 11);
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{QStringLiteral("%1 lignes n'ont pas été importées :\n").arg(refus.size()) +
                                 refus.mid(0, 10).join(u'\n') + u"\n..."_s});
  // Paul in Allemand, the DUPONT Jean born in 2011 in Latin, and no one else in any group.
  EXPECT_EQ(NombreEleves(), 6u);
  EXPECT_EQ(NombreGroupes() - groupes, 2u);
  EXPECT_EQ(LiensElevesGroupes(),
            (std::vector<std::string>{"DUPONT Jean 07/08/2011 Latin", "MARTIN Paul 01/02/2010 Allemand"}));
  QLocale::setDefault(avant);
}

// Every student of the base as "NAME First name date: class" (date and class empty when none),
// sorted.
std::vector<QString> ElevesEtClasses() {
  std::vector<QString> l;
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k) {
    auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k));
    if (e == nullptr || e->Nom.Taille() == 0) continue;
    auto* c = static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, e->Annees[1].Classe));
    const QDate d = e->DateNaissance > 0 ? JoursVersDate(e->DateNaissance) : QDate();
    l.push_back(e->Nom.EnQString() + u' ' + e->Prenoms.EnQString() + u' ' + QLocale().toString(d, QLocale::ShortFormat) +
                u": "_s + (c != nullptr && e->Annees[1].Classe != 0 ? c->Nom.EnQString() : QString()));
  }
  std::sort(l.begin(), l.end());
  return l;
}

// A students file whose lines end in CR, LF and CR LF by turns, on a base with two MARTIN Léa
// born the same day (their first names differ by the case of an accented letter), a MARTIN
// Hugo, a DUBOIS Tom without a birth date and a PETIT Noé with a grade: a line updates the one
// student that its name, first name and birth date name (an empty date naming an empty one), or
// adds one when none comes near; any other line is applied to nobody and told with its number
// and why. Quotes around a field go, a tab inside a name is a blank.
TEST_F(EcnImportTest, UneLigneDElevesDesigneUnSeulEleveOuEstRefusee) {
  const QStringList champs = {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance", "ColEleveClasse"};
  for (const QString& n : champs) AfficherColonneCatalogue(GenreElevesImport, n, true);
  NumeroterColonnesAffichees(GenreElevesImport, champs);
  ASSERT_EQ(ImporterTexte(u"MARTIN;Léa;12/03/2013;5A\nMARTIN;Hugo;02/02/2011;5B\nDUBOIS;Tom;;5A\n"
                          u"PETIT;Noé;05/05/2012;5B\n"_s,
                          ImportEleves, u';', false),
            4);
  ViderEleve(*TableEleves);
  TableEleves->Nom.Affecter(u"MARTIN"_s);
  TableEleves->Prenoms.Affecter(u"LÉA"_s);
  TableEleves->DateNaissance = DateVersJours(QDate(2013, 3, 12));
  ASSERT_TRUE(AjouterEleve(0));
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k)
    if (auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k)); e != nullptr && e->Nom == "PETIT") {
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Eleve = k;
      TableNotesDEleve->Devoir = 1;
      TableNotesDEleve->Note = 2560;
      ASSERT_TRUE(AjouterNoteDEleve());
    }

  const struct {
    const char* Ligne;
    const char* Raison;  // null: applied
  } cas[] = {
      {"MARTIN;Léa;31/06/2013;5C", "la date de naissance « 31/06/2013 » n'est pas une date de naissance valide."},
      {"MARTIN;Léa;01/01/2999;5C", "la date de naissance « 01/01/2999 » n'est pas une date de naissance valide."},
      {"MARTIN;Léa;12/03/2013;5C",
       "2 élèves « MARTIN Léa » nés le 12/03/2013 sont dans la base : la ligne ne dit pas lequel."},
      {"MARTIN;Léa;;5C",
       "l'élève « MARTIN Léa » sans date de naissance n'est pas dans la base, mais 2 élèves « MARTIN » y sont à un "
       "prénom ou une date de naissance près : la ligne ne dit pas si c'est l'un d'eux."},
      {"MARTIN;;;5C",
       "l'élève « MARTIN » sans date de naissance n'est pas dans la base, mais 3 élèves « MARTIN » y sont à un "
       "prénom ou une date de naissance près : la ligne ne dit pas si c'est l'un d'eux."},
      {"DUBOIS;Tom;02/02/2012;5C",
       "l'élève « DUBOIS Tom » né(e) le 02/02/2012 n'est pas dans la base, mais l'élève « DUBOIS Tom » sans date "
       "de naissance y est : la ligne ne dit pas si c'est le même élève."},
      {"DUBOIS;Tom;;5C", nullptr},
      {" \"MARTIN\" ; \"Hugo\" ;02/02/2011;\"5C\"", nullptr},
      {";Zoé;01/01/2012;5C", "le nom est vide."},
      {"", "la ligne est vide."},
      {"NOUVEAU;Zoé;01/01/2012;5C", nullptr},
      {"LE\tBRUN;Paul;03/03/2012;5C", nullptr},
      {"PETIT;Noé;05/05/2012;5C",
       "l'élève « PETIT Noé » né(e) le 05/05/2012 a des notes en « 5B » : il n'y est pas changé de classe."},
      {"PETIT;Noé;05/05/2012;5B", nullptr},
  };
  const char* fins[] = {"\r", "\n", "\r\n"};
  QString texte;
  QStringList refus;
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    texte += QString::fromUtf8(cas[i].Ligne) + QString::fromLatin1(fins[i % 3]);
    if (cas[i].Raison != nullptr) refus << u"Ligne %1 : "_s.arg(i + 1) + QString::fromUtf8(cas[i].Raison);
  }
  QString compte;
  EXPECT_EQ(ImporterParLeDialogue(ImportEleves, texte, &compte),
            u"%1 articles ont pu être créés ! %2 lignes n'ont pas été importées."_s.arg(std::size(cas) - refus.size())
                .arg(refus.size()));
  EXPECT_EQ(compte, u"Le fichier contient %1 élèves"_s.arg(std::size(cas)));
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{u"%1 lignes n'ont pas été importées :\n"_s.arg(refus.size()) + refus.join(u'\n')});
  EXPECT_EQ(ElevesEtClasses(), (std::vector<QString>{
                                   u"DUBOIS Tom : 5C"_s,
                                   u"LE BRUN Paul 03/03/2012: 5C"_s,
                                   u"MARTIN Hugo 02/02/2011: 5C"_s,
                                   u"MARTIN LÉA 12/03/2013: "_s,
                                   u"MARTIN Léa 12/03/2013: 5A"_s,
                                   u"NOUVEAU Zoé 01/01/2012: 5C"_s,
                                   u"PETIT Noé 05/05/2012: 5B"_s,
                               }));
}

// A links file of a base built by hand, its lines ending in a lone CR: a line without a birth
// date reaches the student without one; a line that only a date given on one side keeps from a
// student, or whose date cannot be one, is applied to nobody and told.
TEST_F(EcnImportTest, UneLigneDeLiensSansDateDesigneLEleveSansDate) {
  const QStringList champs = {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance"};
  for (const QString& n : champs) AfficherColonneCatalogue(GenreElevesImport, n, true);
  NumeroterColonnesAffichees(GenreElevesImport, champs);
  ASSERT_EQ(ImporterTexte(u"DUBOIS;Tom\nMARTIN;Hugo;02/02/2011\n"_s, ImportEleves, u';', false), 2);
  const uint32_t groupes = NombreGroupes();
  QString compte;
  EXPECT_EQ(ImporterParLeDialogue(ImportLiensGroupes,
                                  u"DUBOIS;Tom;;Latin\rMARTIN;Hugo;;Latin\rMARTIN;Hugo;02/02/2011;Grec;Latin\r"
                                  u"MARTIN;Hugo;30/02/2011;Grec"_s,
                                  &compte),
            u"2 élèves ont pu être traités ! 2 lignes n'ont pas été importées."_s);
  EXPECT_EQ(compte, u"Le fichier contient 4 élèves"_s);
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{
                u"2 lignes n'ont pas été importées :\n"
                u"Ligne 2 : l'élève « MARTIN Hugo » sans date de naissance n'est pas dans la base, mais l'élève "
                u"« MARTIN Hugo » né(e) le 02/02/2011 y est : la ligne ne dit pas si c'est le même élève.\n"
                u"Ligne 4 : la date de naissance « 30/02/2011 » n'est pas une date de naissance valide."_s});
  EXPECT_EQ(NombreGroupes() - groupes, 2u);
  EXPECT_EQ(LiensElevesGroupes(),
            (std::vector<std::string>{"DUBOIS Tom Latin", "MARTIN Hugo 02/02/2011 Grec", "MARTIN Hugo 02/02/2011 Latin"}));
}

TEST_F(EcnImportTest, UnFichierVide) {
  TFicheImport f(ImportEleves);
  f.EditNomFichier->setText(Fichier(""));
  EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8("Aucun article lisible dans ce fichier !"));
  EXPECT_FALSE(f.BtnImporter->isEnabled());
}

// Files that are no list of students, named in the dialog as a user types them: each is refused
// at once with its reason, and "Importer" stays disabled. The 3 GB file is sparse: it costs no
// disk, and it is never read.
TEST_F(EcnImportTest, UnFichierQuiNEstPasUneListeEstRefuse) {
  struct Cas {
    const char* Nom;
    QByteArray Debut;
    int64_t Taille;
    const char* Commentaire;
  } cas[] = {
      {"zeros.txt", QByteArray(), 4096, "Le fichier zeros.txt n'est pas un fichier texte."},
      {"binaire.txt", QByteArray("DUPONT\tMarie\n\0\x01\x02", 16), 16, "Le fichier binaire.txt n'est pas un fichier texte."},
      {"enorme.txt", QByteArray("DUPONT\tMarie\n"), int64_t{3} << 30,
       "Le fichier enorme.txt fait 3072 Mo : c'est bien plus qu'une liste d'élèves (16 Mo au plus)."},
      // One byte over the limit never reads as the limit itself.
      {"limite.txt", QByteArray("DUPONT\tMarie\n"), (int64_t{16} << 20) + 1,
       "Le fichier limite.txt fait 16,1 Mo : c'est bien plus qu'une liste d'élèves (16 Mo au plus)."},
      // A text in UTF-16, with its mark or without: named as such, with the encodings read.
      {"unicode.txt", Utf16("\xFF\xFE", u"DUPONT\tMarie\n"), -1,
       "Le fichier unicode.txt est en UTF-16 : l'importation lit l'UTF-8 et le Windows-1252 (ANSI). "
       "Enregistrez-le dans l'un de ces codages."},
      {"sansmarque.txt", Utf16("", u"DUPONT\tMarie\nDURAND\tPaul\n"), -1,
       "Le fichier sansmarque.txt est en UTF-16 : l'importation lit l'UTF-8 et le Windows-1252 (ANSI). "
       "Enregistrez-le dans l'un de ces codages."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QFile f(D.filePath(c.Nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.Debut);
    if (c.Taille >= 0) {
      ASSERT_TRUE(f.resize(c.Taille));
    }
    f.close();
    TFicheImport fiche(ImportEleves);
    fiche.show();
    QCoreApplication::sendPostedEvents();
    const int largeur = fiche.width();
    fiche.EditNomFichier->clear();
    QTest::keyClicks(fiche.EditNomFichier, f.fileName());
    EXPECT_EQ(fiche.Commentaire->text(), QString::fromUtf8(c.Commentaire));
    EXPECT_FALSE(fiche.BtnImporter->isEnabled());
    EXPECT_EQ(NombreEleves(), 0u);
    // The whole reason is read in the dialog, none of it cut at its edge, and the dialog keeps
    // its width.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fiche.width(), largeur);
    const QLabel* l = fiche.Commentaire;
    const QRect place = l->contentsRect();
    const QRect texte = l->fontMetrics().boundingRect(QRect(0, 0, place.width(), 10000),
                                                      l->wordWrap() ? Qt::TextWordWrap : 0, l->text());
    EXPECT_LE(texte.width(), place.width());
    EXPECT_LE(texte.height(), place.height());
  }
}

// The same file with its accents composed (NFC) and decomposed (NFD, as many Mac and some Linux
// tools write them), imported from the dialog into the same base: the same messages and the same
// saved bytes, and each student in his class and groups. A line whose class or group cannot be
// made (a name the base already holds, but for the case of its letters) is told, never counted.
TEST_F(EcnImportTest, UnFichierDecomposeSImporteCommeSonJumeauCompose) {
  const QLocale avant;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const QStringList champs = {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance", "ColEleveClasse"};
  const char* eleves = "LEFÈVRE\tHélène\t12/03/2011\t3ème A\n"
                       "BÉRANGER\tJérôme\t04/05/2011\t3ème A\n"
                       "NOËL\tChloé\t21/09/2011\t3ème Bé\n"
                       "MÜLLER\tZoé\t30/01/2011\t3ème Bé\n";
  struct Cas {
    const char* Nom;
    uint8_t Genre;
    const char* Avant;  // already in the base, imported composed
    const char* Texte;
    const char* Commentaire;
    const char* Refus;  // the lines not imported, told in a message
    uint32_t Eleves, Classes, Groupes, Liens;  // classes and groups made by the file
    const char* ClasseHelene;
  } cas[] = {
      {"élèves et leurs classes", ImportEleves, nullptr,
       "LEFÈVRE\tHélène\t12/03/2011\t3ème A\n"
       "BÉRANGER\tJérôme\t04/05/2011\t3ème A\n"
       "NOËL\tChloé\t21/09/2011\t3ème Bé\n"
       "MÜLLER\tZoé\t30/01/2011\t3ème Bé\n"
       "PÉREZ\tLéa\t02/02/2011\t3ème a\n",
       "4 articles ont pu être créés ! 1 ligne n'a pas été importée.",
       "1 ligne n'a pas été importée :\nLigne 5 : la classe « 3ème a » n'a pas pu être créée.", 4, 2, 0, 0, "3ème A"},
      {"élèves déjà dans la base, changés de classe", ImportEleves, eleves,
       "LEFÈVRE\tHélène\t12/03/2011\t3ème Bé\n"
       "BÉRANGER\tJérôme\t04/05/2011\t3ème Bé\n"
       "NOËL\tChloé\t21/09/2011\t4ème Ç\n"
       "MÜLLER\tZoé\t30/01/2011\t3ème A\n",
       "4 articles ont pu être créés !", nullptr, 4, 1, 0, 0, "3ème Bé"},
      {"liens élève/groupe", ImportLiensGroupes, eleves,
       "LEFÈVRE\tHélène\t12/03/2011\tThéâtre\tGrec ancien\n"
       "BÉRANGER\tJérôme\t04/05/2011\tThéâtre\n"
       "NOËL\tChloé\t21/09/2011\tÉchecs\n"
       "MÜLLER\tZoé\t30/01/2011\tthéâtre\n",
       "3 élèves ont pu être traités ! 1 ligne n'a pas été importée.",
       "1 ligne n'a pas été importée :\nLigne 4 : le groupe « théâtre » n'a pas pu être créé.", 4, 0, 3, 4, "3ème A"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QByteArray bases[2];
    std::vector<QString> messages[2];
    const auto choisirChamps = [&] {
      for (const QString& n : NomsColonnesGenre(GenreElevesImport)) AfficherColonneCatalogue(GenreElevesImport, n, false);
      for (const QString& n : champs) AfficherColonneCatalogue(GenreElevesImport, n, true);
      NumeroterColonnesAffichees(GenreElevesImport, champs);
    };
    // Both forms go into the same base, saved then opened.
    LibererBase();
    ASSERT_TRUE(NouvelleBase());
    choisirChamps();
    if (c.Avant != nullptr) {
      ASSERT_EQ(ImporterTexte(QString::fromUtf8(c.Avant), ImportEleves, u'\t', false), 4);
    }
    const QString depart = D.filePath("depart.kal");
    EnregistrerOctetsBase(depart);
    const uint32_t classes = NombreClasses(), groupes = NombreGroupes();
    for (int forme = 0; forme < 2; ++forme) {
      SCOPED_TRACE(forme == 0 ? "NFC" : "NFD");
      LibererBase();
      ASSERT_TRUE(OuvrirBase(depart));
      choisirChamps();
      const QString texte = QString::fromUtf8(c.Texte);
      const QString ecrit = forme == 0 ? texte : texte.normalized(QString::NormalizationForm_D);
      ASSERT_EQ(forme == 1, ecrit != texte);
      Interaction.Messages.clear();
      TFicheImport f(c.Genre);
      f.show();
      f.EditNomFichier->clear();
      QTest::mouseClick(f.EditNomFichier, Qt::LeftButton);
      TaperAzerty(f.EditNomFichier, Fichier(ecrit.toUtf8()));
      ASSERT_TRUE(f.BtnImporter->isEnabled()) << f.Commentaire->text().toStdString();
      QTest::mouseClick(f.BtnImporter, Qt::LeftButton);
      EXPECT_EQ(f.Commentaire->text(), QString::fromUtf8(c.Commentaire));
      // The end message is read whole in the dialog.
      EXPECT_TRUE(LuEnEntier(f.Commentaire));
      EXPECT_EQ(Interaction.Messages, c.Refus ? std::vector<QString>{QString::fromUtf8(c.Refus)} : std::vector<QString>{});
      EXPECT_EQ(NombreEleves(), c.Eleves);
      EXPECT_EQ(NombreClasses() - classes, c.Classes);
      EXPECT_EQ(NombreGroupes() - groupes, c.Groupes);
      EXPECT_EQ(NombreRelationsGroupeEleve(), c.Liens);
      // Every student in a class, Hélène in hers.
      for (uint32_t k = 1; k <= NumeroMaximalTable(TableEleves); ++k) {
        auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, k));
        if (e == nullptr || e->Nom.Taille() == 0) continue;
        ASSERT_NE(e->Annees[1].Classe, 0u) << e->Nom.Texte();
        if (e->Prenoms.EnQString() != QString::fromUtf8("Hélène")) continue;
        auto* classe = static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, e->Annees[1].Classe));
        ASSERT_NE(classe, nullptr);
        EXPECT_EQ(classe->Nom.EnQString(), QString::fromUtf8(c.ClasseHelene));
      }
      messages[forme] = {f.Commentaire->text()};
      messages[forme].insert(messages[forme].end(), Interaction.Messages.begin(), Interaction.Messages.end());
      bases[forme] = EnregistrerOctetsBase(D.filePath("importee.kal"));
    }
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_OCTETS_EGAUX(bases[1], bases[0]);
  }
  QLocale::setDefault(avant);
}

// Every class, group, subject and student of the open base, by name.
std::set<std::string> NomsDeLaBase() {
  std::set<std::string> noms;
  const auto ajouter = [&](const char* Genre, auto* Table, auto Nom) {
    for (uint32_t k = 1; k <= NumeroMaximalTable(Table); ++k)
      if (auto* r = static_cast<const std::remove_reference_t<decltype(*Table)>*>(EnregistrementStocke(Table, k)))
        noms.insert(std::string(Genre) + ' ' + Nom(*r).toStdString());
  };
  ajouter("classe", TableClasses, [](const TypeClasse& c) { return c.Nom.EnQString(); });
  ajouter("groupe", TableGroupes, [](const TypeGroupe& g) { return g.Nom.EnQString(); });
  ajouter("matière", TableMatieres, [](const TypeMatiere& m) { return m.Libelle.EnQString(); });
  ajouter("élève", TableEleves, [](const TypeEleve& e) { return e.Nom.EnQString() + u' ' + e.Prenoms.EnQString(); });
  return noms;
}

// Files whose names may be longer than their fields (16 characters for classes and groups, 30
// for schools, 20 for subjects and students' names, 25 for first names), imported through the
// dialog into a base saved with a few students.
class EcnImportNomsTest : public EcnImportTest {
 protected:
  QLocale Avant;
  QString Depart;
  std::set<std::string> NomsDepart;
  void SetUp() override {
    EcnImportTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList champs = {"ColEleveNom",     "ColElevePrenom",  "ColEleveNaissance", "ColEleveClasse",
                                "ColEleveOption1", "ColEleveDernEtb", "ColEleveEtbPrece"};
    for (const QString& n : champs) AfficherColonneCatalogue(GenreElevesImport, n, true);
    NumeroterColonnesAffichees(GenreElevesImport, champs);
  }
  void TearDown() override {
    QLocale::setDefault(Avant);
    EcnImportTest::TearDown();
  }
  // The base of these students, saved as the start of each case.
  void Preparer(const char* Eleves) {
    const QString texte = QString::fromUtf8(Eleves);
    ASSERT_EQ(ImporterTexte(texte, ImportEleves, u';', false), CompterLignesImport(texte, false));
    Depart = D.filePath("depart.kal");
    EnregistrerOctetsBase(Depart);
    NomsDepart = NomsDeLaBase();
  }
  // The file imported as a user does it, ";" between its fields, its first line skipped or not;
  // the end message read whole in the dialog, returned.
  QString Importer(uint8_t Genre, const char* Texte, bool SauterTitre = false) {
    Interaction.Messages.clear();
    TFicheImport f(Genre);
    f.show();
    QTest::mouseClick(f.SelPointVirgule, Qt::LeftButton);
    if (SauterTitre) QTest::mouseClick(f.CheckSauterTitre, Qt::LeftButton, {}, QPoint(2, f.CheckSauterTitre->height() / 2));
    f.EditNomFichier->clear();
    QTest::mouseClick(f.EditNomFichier, Qt::LeftButton);
    TaperAzerty(f.EditNomFichier, Fichier(QByteArray(Texte)));
    EXPECT_TRUE(f.BtnImporter->isEnabled()) << f.Commentaire->text().toStdString();
    QTest::mouseClick(f.BtnImporter, Qt::LeftButton);
    EXPECT_TRUE(LuEnEntier(f.Commentaire));
    return f.Commentaire->text();
  }
  // The classes, groups, subjects and students that the base holds and its start did not.
  std::set<std::string> Ajouts() const {
    std::set<std::string> ajouts;
    for (const std::string& n : NomsDeLaBase())
      if (NomsDepart.count(n) == 0) ajouts.insert(n);
    return ajouts;
  }
};

// Two different names of one file that the base would hold as one refuse their lines, each line
// naming the others, before any line is applied: nothing merged, the base as it was but for the
// other lines.
TEST_F(EcnImportNomsTest, DeuxNomsQueLaCoupureConfondraitRefusentLeursLignes) {
  // The students the links name; DE LA TOUR DU PIN-CHAMBLY Anne stored cut.
  Preparer("BERNARD;Alice;03/03/2008;2nde 1\nPETIT;Hugo;04/04/2008;2nde 1\n"
           "DE LA TOUR DU PIN-CHAMBLY;Anne;07/07/2008;2nde 1\n");
  struct Cas {
    const char* Nom;
    uint8_t Genre;
    const char* Texte;
    const char* Commentaire;
    std::vector<const char*> Refus;  // the lines not imported, in order
    std::set<std::string> Ajouts;    // empty: the base saved as it was
    const char* Coupes = nullptr;    // the names cut, told after the lines
    bool Titre = false;              // the first line skipped
  } cas[] = {
      {"deux classes", ImportEleves,
       "BERNARD;Alice;03/03/2008;Terminale Générale 1\nPETIT;Hugo;04/04/2008;Terminale Générale 2\n",
       "Aucun article n'a été créé ! 2 lignes n'ont pas été importées.",
       {"Ligne 1 : les classes « Terminale Générale 1 » et « Terminale Générale 2 » (ligne 2) deviendraient la même "
        "classe « Terminale Généra » (16 caractères au plus).",
        "Ligne 2 : les classes « Terminale Générale 2 » et « Terminale Générale 1 » (ligne 1) deviendraient la même "
        "classe « Terminale Généra » (16 caractères au plus)."},
       {}},
      {"deux options", ImportEleves,
       "MOREAU;Inès;05/05/2008;2nde 1;Langues et cultures de l'Antiquité latin\n"
       "ROUX;Théo;06/06/2008;2nde 2;Langues et cultures de l'Antiquité grec\n",
       "Aucun article n'a été créé ! 2 lignes n'ont pas été importées.",
       {"Ligne 1 : les matières « Langues et cultures de l'Antiquité latin » et « Langues et cultures de l'Antiquité "
        "grec » (ligne 2) deviendraient la même matière « Langues et cultures » (20 caractères au plus).",
        "Ligne 2 : les matières « Langues et cultures de l'Antiquité grec » et « Langues et cultures de l'Antiquité "
        "latin » (ligne 1) deviendraient la même matière « Langues et cultures » (20 caractères au plus)."},
       {}},
      {"deux élèves", ImportEleves,
       "DE LA TOUR DU PIN-CHAMBLY;Anne;07/07/2008;2nde 1\nDE LA TOUR DU PIN-CHAMBLZ;Anne;08/08/2008;2nde 3\n",
       "Aucun article n'a été créé ! 2 lignes n'ont pas été importées.",
       {"Ligne 1 : les élèves « DE LA TOUR DU PIN-CHAMBLY Anne » et « DE LA TOUR DU PIN-CHAMBLZ Anne » (ligne 2) "
        "deviendraient le même élève « DE LA TOUR DU PIN-CH Anne » (20 caractères au plus pour le nom).",
        "Ligne 2 : les élèves « DE LA TOUR DU PIN-CHAMBLZ Anne » et « DE LA TOUR DU PIN-CHAMBLY Anne » (ligne 1) "
        "deviendraient le même élève « DE LA TOUR DU PIN-CH Anne » (20 caractères au plus pour le nom)."},
       {}},
      // Schools share one lookup with places, nationalities, courses, regimes, statuses and civilities.
      {"deux établissements d'une ligne", ImportEleves,
       "GARNIER;Paul;09/09/2008;2nde 1;;Collège privé Saint-Joseph de Lyon;Collège privé Saint-Joseph de Lille\n",
       "Aucun article n'a été créé ! 1 ligne n'a pas été importée.",
       {"Ligne 1 : les établissements « Collège privé Saint-Joseph de Lyon » et « Collège privé Saint-Joseph de "
        "Lille » (même ligne) deviendraient le même établissement « Collège privé Saint-Joseph de » (30 caractères "
        "au plus)."},
       {}},
      // A name that fits is one of the names its field would confuse; the other lines go in.
      {"un nom entier et un nom coupé", ImportEleves,
       "BERNARD;Alice;03/03/2008;Terminale Généra\nMARTIN;Léa;12/03/2008;Première Générale 2\n"
       "PETIT;Hugo;04/04/2008;Terminale Générale 2\n",
       "1 article a pu être créé ! 2 lignes n'ont pas été importées. 1 nom a été coupé.",
       {"Ligne 1 : les classes « Terminale Généra » et « Terminale Générale 2 » (ligne 3) deviendraient la même "
        "classe « Terminale Généra » (16 caractères au plus).",
        "Ligne 3 : les classes « Terminale Générale 2 » et « Terminale Généra » (ligne 1) deviendraient la même "
        "classe « Terminale Généra » (16 caractères au plus)."},
       {"classe Première Général", "élève MARTIN Léa"},
       "1 nom trop long a été coupé :\n"
       "Ligne 2 : la classe « Première Générale 2 » est coupée à 16 caractères : « Première Général »."},
      {"deux groupes", ImportLiensGroupes,
       "BERNARD;Alice;03/03/2008;Atelier théâtre 6e\nPETIT;Hugo;04/04/2008;Atelier théâtre 5e;Chorale\n",
       "Aucun élève n'a été traité ! 2 lignes n'ont pas été importées.",
       {"Ligne 1 : les groupes « Atelier théâtre 6e » et « Atelier théâtre 5e » (ligne 2) deviendraient le même "
        "groupe « Atelier théâtre » (16 caractères au plus).",
        "Ligne 2 : les groupes « Atelier théâtre 5e » et « Atelier théâtre 6e » (ligne 1) deviendraient le même "
        "groupe « Atelier théâtre » (16 caractères au plus)."},
       {}},
      {"deux groupes d'une ligne", ImportLiensGroupes,
       "BERNARD;Alice;03/03/2008;Allemand-Renforcé-LV2;Allemand-Renforcé-LV3\nPETIT;Hugo;04/04/2008;Chorale\n",
       "1 élève a pu être traité ! 1 ligne n'a pas été importée.",
       {"Ligne 1 : les groupes « Allemand-Renforcé-LV2 » et « Allemand-Renforcé-LV3 » (même ligne) deviendraient le "
        "même groupe « Allemand-Renforc » (16 caractères au plus)."},
       {"groupe Chorale"}},
      // Lines are counted with the title line, in the refusals as in the names they give.
      {"deux groupes après une ligne de titre", ImportLiensGroupes,
       "Nom;Prénom;Né le;Groupes\nBERNARD;Alice;03/03/2008;Chorale\nPETIT;Hugo;04/04/2008;Atelier théâtre 5e\n"
       "BERNARD;Alice;03/03/2008;Atelier théâtre 6e\n",
       "1 élève a pu être traité ! 2 lignes n'ont pas été importées.",
       {"Ligne 3 : les groupes « Atelier théâtre 5e » et « Atelier théâtre 6e » (ligne 4) deviendraient le même "
        "groupe « Atelier théâtre » (16 caractères au plus).",
        "Ligne 4 : les groupes « Atelier théâtre 6e » et « Atelier théâtre 5e » (ligne 3) deviendraient le même "
        "groupe « Atelier théâtre » (16 caractères au plus)."},
       {"groupe Chorale"},
       nullptr,
       true},
      {"deux élèves des liens", ImportLiensGroupes,
       "DE LA TOUR DU PIN-CHAMBLY;Anne;07/07/2008;Chorale\nDE LA TOUR DU PIN-CHAMBLZ;Anne;07/07/2008;Latin\n",
       "Aucun élève n'a été traité ! 2 lignes n'ont pas été importées.",
       {"Ligne 1 : les élèves « DE LA TOUR DU PIN-CHAMBLY Anne » et « DE LA TOUR DU PIN-CHAMBLZ Anne » (ligne 2) "
        "désigneraient le même élève « DE LA TOUR DU PIN-CH Anne » (20 caractères au plus pour le nom).",
        "Ligne 2 : les élèves « DE LA TOUR DU PIN-CHAMBLZ Anne » et « DE LA TOUR DU PIN-CHAMBLY Anne » (ligne 1) "
        "désigneraient le même élève « DE LA TOUR DU PIN-CH Anne » (20 caractères au plus pour le nom)."},
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    LibererBase();
    ASSERT_TRUE(OuvrirBase(Depart));
    const QByteArray octetsAvant = EnregistrerOctetsBase(D.filePath("importee.kal"));
    EXPECT_EQ(Importer(c.Genre, c.Texte, c.Titre), QString::fromUtf8(c.Commentaire));
    QString refus = QStringLiteral("%1 ").arg(c.Refus.size()) +
                    (c.Refus.size() < 2 ? u"ligne n'a pas été importée :"_s : u"lignes n'ont pas été importées :"_s);
    for (const char* r : c.Refus) refus += u'\n' + QString::fromUtf8(r);
    if (c.Coupes != nullptr) refus += u"\n\n"_s + QString::fromUtf8(c.Coupes);
    EXPECT_EQ(Interaction.Messages, std::vector<QString>{refus});
    EXPECT_EQ(Ajouts(), c.Ajouts);
    if (c.Ajouts.empty()) {
      EXPECT_OCTETS_EGAUX(EnregistrerOctetsBase(D.filePath("importee.kal")), octetsAvant);
    }
  }
}

// A name longer than its field that no other name of the file falls on is stored cut, and the
// end message names it with its field's length, once; the same file imported again finds every
// class, group, subject and student it made, and leaves the base as the first import saved it.
TEST_F(EcnImportNomsTest, UnNomTropLongEstCoupeDitEtRetrouve) {
  Preparer("BERNARD;Alice;03/03/2008;2nde 1\n"
           "DE LA TOUR DU PIN-CHAMBLY;Anne-Marie-Élisabeth-Joséphine;07/07/2008;2nde 1\n");
  struct Cas {
    const char* Nom;
    uint8_t Genre;
    const char* Texte;
    const char* Commentaire;
    const char* Message;
    std::set<std::string> Ajouts;
  } cas[] = {
      {"élèves", ImportEleves,
       "BERNARD;Alice;03/03/2008;Terminale Générale 1;Langues et cultures de l'Antiquité latin\n"
       "DE LA TOUR DU PIN-CHAMBLY;Anne-Marie-Élisabeth-Joséphine;07/07/2008;Terminale Générale 1;"
       "langues et cultures de l'antiquité latin\n",
       "2 articles ont pu être créés ! 4 noms ont été coupés.",
       "4 noms trop longs ont été coupés :\n"
       "Ligne 1 : la classe « Terminale Générale 1 » est coupée à 16 caractères : « Terminale Généra ».\n"
       "Ligne 1 : la matière « Langues et cultures de l'Antiquité latin » est coupée à 20 caractères : « Langues et "
       "cultures ».\n"
       "Ligne 2 : le nom « DE LA TOUR DU PIN-CHAMBLY » est coupé à 20 caractères : « DE LA TOUR DU PIN-CH ».\n"
       "Ligne 2 : le prénom « Anne-Marie-Élisabeth-Joséphine » est coupé à 25 caractères : « Anne-Marie-Élisabeth-Jos"
       "é ».",
       {"classe Terminale Généra", "matière Langues et cultures"}},
      {"liens", ImportLiensGroupes,
       "BERNARD;Alice;03/03/2008;Atelier théâtre 6e;Allemand-Renforcé-LV2\n"
       "DE LA TOUR DU PIN-CHAMBLY;Anne-Marie-Élisabeth-Joséphine;07/07/2008;Atelier théâtre 6e\n",
       "2 élèves ont pu être traités ! 4 noms ont été coupés.",
       "4 noms trop longs ont été coupés :\n"
       "Ligne 1 : le groupe « Atelier théâtre 6e » est coupé à 16 caractères : « Atelier théâtre ».\n"
       "Ligne 1 : le groupe « Allemand-Renforcé-LV2 » est coupé à 16 caractères : « Allemand-Renforc ».\n"
       "Ligne 2 : le nom « DE LA TOUR DU PIN-CHAMBLY » est coupé à 20 caractères : « DE LA TOUR DU PIN-CH ».\n"
       "Ligne 2 : le prénom « Anne-Marie-Élisabeth-Joséphine » est coupé à 25 caractères : « Anne-Marie-Élisabeth-Jos"
       "é ».",
       {"groupe Allemand-Renforc", "groupe Atelier théâtre"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    LibererBase();
    ASSERT_TRUE(OuvrirBase(Depart));
    QByteArray octets[2];
    for (int fois = 0; fois < 2; ++fois) {
      SCOPED_TRACE(fois == 0 ? "la première fois" : "la seconde fois");
      EXPECT_EQ(Importer(c.Genre, c.Texte), QString::fromUtf8(c.Commentaire));
      EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8(c.Message)});
      EXPECT_EQ(Ajouts(), c.Ajouts);
      octets[fois] = EnregistrerOctetsBase(D.filePath("importee.kal"));
    }
    EXPECT_OCTETS_EGAUX(octets[1], octets[0]);
  }
}

}  // namespace
