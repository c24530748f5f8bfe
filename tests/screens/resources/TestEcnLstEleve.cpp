#include "EcnLstEleve.h"

#include "EcnAffEleve.h"
#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstGroupe.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "AjustementTexte.h"
#include "ClavierAzerty.h"
#include "InteractionScriptee.h"
#include "KalAffEleve.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "TextesDessines.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

template <class T>
T Zero() {
  T r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return r;
}

template <class T>
uint32_t Inserer(T* Table, T r) {
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  AjouterEnregistrement(Table);
  EXPECT_EQ(StatutTable, StatutTrouve);
  return NumeroEnregistrement(Table);
}

TypeDate Horloge = 0;
TypeDate HorlogeFixe() { return Horloge; }

TypeDate Jour(int a, int m, int j) { return DateVersJours(QDate(a, m, j)); }

// The scripts still running, stopped at the end of each test.
std::vector<QPointer<QTimer>> Minuteries;

// Each field that opens gets the next text (validated) or "<Echap>"; Etape counts the fields.
QStringList TextesOfferts;
void Saisir(const QStringList& Touches, int& Etape) {
  TextesOfferts.clear();
  auto* minuterie = new QTimer(qApp);
  Minuteries.emplace_back(minuterie);
  minuterie->setInterval(5);
  auto dernier = std::make_shared<QPointer<TChampsSaisieSimple>>();
  QObject::connect(minuterie, &QTimer::timeout, [Touches, &Etape, minuterie, dernier] {
    if (Etape >= Touches.size()) {
      minuterie->stop();
      return;
    }
    if (ChampSimpleEnCours.isNull() || ChampSimpleEnCours == *dernier || !ChampSimpleEnCours->isVisible()) return;
    *dernier = ChampSimpleEnCours;
    TextesOfferts << ChampSimpleEnCours->text();
    const QString t = Touches[Etape++];
    if (t == "<Echap>") {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    } else if (t.startsWith("<Azerty>")) {
      // Typed over the text as a user would, then "<Echap>" or Enter.
      QString texte = t.mid(8);
      const bool abandon = texte.endsWith("<Echap>");
      if (abandon) texte.chop(7);
      ChampSimpleEnCours->selectAll();
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Delete);
      TaperAzerty(ChampSimpleEnCours, texte);
      QTest::keyClick(ChampSimpleEnCours, abandon ? Qt::Key_Escape : Qt::Key_Return);
    } else {
      ChampSimpleEnCours->selectAll();
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Delete);
      QTest::keyClicks(ChampSimpleEnCours, t);
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    }
  });
  minuterie->start();
}

void ArreterSaisies() {
  for (QPointer<QTimer>& m : Minuteries) delete m.data();
  Minuteries.clear();
}

class ListeEleves : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;
  uint32_t Identifiants = 5000;
  TVekPanel Hote;

  void SetUp() override {
    ProfesseurCourant = 0;
    ModeCopieProfesseur = false;
    ClasseLargeurEcran = 2;
    ConstruireCatalogueColonnes();
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerMarquageBase([] {});
    Horloge = Jour(2024, 6, 15) + 0.5;
    FixerHorloge(HorlogeFixe);
    FixerMaintenantAppartenances(Horloge);
    FicheListeEleves = new TFicheListeEleves;
    InstallerListeEleves();
    FicheListeGroupes = new TFicheListeGroupes;
    InstallerListeGroupes();
    for (int l : {3, 4, 5}) InitialiserEnsemble(DescripteursListesRessources[l].Selection);
    DescripteursListesRessources[5].Liste = ZoneListeRessource(5)->Liste();
    OngletCourant = OngletRessources;
    ColonneTriEleves1.Affecter(QString());
    ColonneTriEleves2.Affecter(QString());
    Hote.resize(900, 500);
    Hote.show();
  }
  void TearDown() override {
    ArreterSaisies();
    FermerListeRessource();
    MasquerAffichageEleves();
    LibererFichesDifferees();
    delete FicheListeGroupes;
    FicheListeGroupes = nullptr;
    delete FicheListeEleves;
    FicheListeEleves = nullptr;
    for (int l : {3, 4, 5}) DescripteursListesRessources[l] = DescripteurListeRessource{};
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    ClasseLargeurEcran = 1;
    FixerHorloge(nullptr);
    FixerMaintenantAppartenances(0);
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
    DetruireCatalogueColonnes();
  }

  void Ouvrir() {
    PermuterListeRessource(5, &Hote, 0);
    RafraichirListeEleves();
  }
  TVekStringList* L() const { return FicheListeEleves->Liste->Liste(); }

  uint32_t Classe(const char* Nom) {
    auto c = Zero<TypeClasse>();
    c.Identifiant = ++Identifiants;
    c.Nom = Nom;
    c.TypeNotation = 1;
    c.Visible = 1;
    c.Extraite = 1;
    return Inserer(TableClasses, c);
  }
  uint32_t Groupe(const char* Nom) {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = Nom;
    EXPECT_TRUE(AjouterGroupe()) << Nom;
    return NumeroEnregistrement(TableGroupes);
  }
  uint32_t Matiere(const char* Libelle) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = ++Identifiants;
    m.Libelle = Libelle;
    m.Code = Libelle;
    return Inserer(TableMatieres, m);
  }
  uint32_t Eleve(const char* Nom, const char* Prenoms, uint32_t Classe = 0, TypeDate Naissance = 0) {
    auto e = Zero<TypeEleve>();
    e.Identifiant = ++Identifiants;
    e.Nom = Nom;
    e.Prenoms = Prenoms;
    e.DateNaissance = Naissance;
    const uint32_t n = Inserer(TableEleves, e);
    if (Classe != 0) {
      EXPECT_TRUE(ChangerClasseEleve(n, Classe, true));
    }
    return n;
  }
  void Option(uint32_t Eleve, uint32_t Matiere, uint32_t Rang) {
    auto r = Zero<TypeRelationMatiereEleve>();
    r.Identifiant = ++Identifiants;
    r.Annee = 1;
    r.Eleve = Eleve;
    r.Matiere = Matiere;
    r.Rang = Rang;
    Inserer(TableRelationsMatiereEleve, r);
  }
  // The names of the rows, in list order.
  static QStringList Noms() {
    QStringList n;
    for (uint32_t e : FicheListeEleves->Lignes) {
      AllerAEnregistrement(TableEleves, e);
      n << TableEleves->Nom.EnQString();
    }
    return n;
  }
  static QString TexteDe(uint32_t e, void (*Texte)(QString&)) {
    AllerAEnregistrement(TableEleves, e);
    QString t;
    Texte(t);
    return t;
  }
  static TypeEleve Lire(uint32_t e) {
    AllerAEnregistrement(TableEleves, e);
    return *TableEleves;
  }
};

TEST_F(ListeEleves, TextesDesColonnes) {
  const uint32_t latin = Matiere("Latin"), grec = Matiere("Grec"), espagnol = Matiere("Espagnol");
  const uint32_t a = Classe("3A");
  // 6575 days after the birth date: "Majeur" from that day on, not the day before.
  const uint32_t majeur = Eleve("MAJEUR", "Paul", a, std::floor(Horloge) - 6575);
  const uint32_t mineur = Eleve("MINEUR", "Zoé", 0, std::floor(Horloge) - 6574);
  Option(majeur, latin, 1);
  Option(majeur, grec, 2);
  Option(majeur, espagnol, 4);  // after the gap at rank 3
  Option(mineur, grec, 3);      // no rank 1: nothing shown
  AllerAEnregistrement(TableEleves, mineur);
  TableEleves->Sexe = 1;
  ModifierEnregistrement(TableEleves);

  struct Cas {
    uint32_t Eleve;
    void (*Texte)(QString&);
    QString Attendu;
  } cas[] = {
      {majeur, TexteEleveMajeur, "Majeur"},       {mineur, TexteEleveMajeur, ""},
      {majeur, TexteEleveOptions, "Latin, Grec"}, {mineur, TexteEleveOptions, ""},
      {majeur, TexteEleveSexe, "M"},              {mineur, TexteEleveSexe, "F"},
      {majeur, TexteEleveClasse, "3A"},           {mineur, TexteEleveClasse, ""},
      {majeur, TexteEleveDernClasse, ""},         {mineur, TexteEleveNaissance, JoursVersDate(std::floor(Horloge) - 6574).toString("dd/MM/yyyy")},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteDe(c.Eleve, c.Texte), c.Attendu) << c.Attendu.toStdString();
}

// The column numbers the list never defines have no sort key; the dates sort by year first.
TEST_F(ListeEleves, ClesDeTri) {
  const uint32_t e = Eleve("DURAND", "Lea", 0, Jour(2009, 1, 5));
  AllerAEnregistrement(TableEleves, e);
  ChaineCourte<40> cle;
  for (uint8_t n : {9, 10, 19, 24, 29}) EXPECT_FALSE(CleTriEleve(n, cle)) << int(n);
  struct Cas {
    uint8_t Numero;
    const char* Cle;
  } cas[] = {{0, "DURAND"}, {1, "DURAND"}, {2, "Lea"}, {3, "20090105"}, {4, "M"}, {5, ""}, {12, ""}, {28, ""}};
  for (const Cas& c : cas) {
    ASSERT_TRUE(CleTriEleve(c.Numero, cle)) << int(c.Numero);
    EXPECT_EQ(cle.EnQString(), QString::fromLatin1(c.Cle)) << int(c.Numero);
  }
  // Texts at their capacity, with characters of the upper half of Windows-1252: the key of the text shown.
  const uint32_t long_ = Eleve("ŒUVRE-DE-SAINT-JÉRÔME-ET-DE-SAINTE-ÉLODIE-EN-FRANCE", "Zoë‘Š’ Ævar");
  AllerAEnregistrement(TableEleves, long_);
  struct Texte {
    uint8_t Numero;
    void (*Lire)(QString&);
  } textes[] = {{1, TexteEleveNom}, {2, TexteElevePrenom}};
  for (const Texte& c : textes) {
    QString t;
    c.Lire(t);
    ASSERT_TRUE(CleTriEleve(c.Numero, cle));
    EXPECT_EQ(cle.EnQString(), t.left(40)) << int(c.Numero);
    EXPECT_FALSE(t.contains(u'?')) << int(c.Numero);
  }
}

TEST_F(ListeEleves, ColonnesEtEditionSelonLaZoneEtLUtilisateur) {
  Eleve("DURAND", "Léa");
  struct Cas {
    uint8_t Onglet;
    int32_t Professeur;
    int Colonnes;
    int32_t Fixes;
    bool Creation;
    int Tris;
  } cas[] = {
      {OngletRessources, 0, 20, 2, true, 2},  {OngletRessources, 2, 8, 1, false, 2},
      {OngletRessources, 1, 8, 1, false, 2},  {OngletNotes, 0, 3, 1, false, 1},
  };
  for (const Cas& c : cas) {
    OngletCourant = c.Onglet;
    ProfesseurCourant = c.Professeur;
    Ouvrir();
    EXPECT_EQ(FicheListeEleves->Liste->NombreColonnes(), c.Colonnes) << int(c.Onglet) << c.Professeur;
    EXPECT_EQ(L()->FixedRows(), c.Fixes) << int(c.Onglet) << c.Professeur;
    EXPECT_EQ((L()->VekOptions() & AvecCreation) != 0, c.Creation) << int(c.Onglet) << c.Professeur;
    EXPECT_EQ(FicheListeEleves->Liste->NombreTris(), c.Tris);
    EXPECT_EQ(FicheListeEleves->Lignes.size(), 1u);
    FermerListeRessource();
  }
}

TEST_F(ListeEleves, TriSurDeuxColonnesEtCurseurRetrouve) {
  const uint32_t b = Classe("3B"), a = Classe("3A");
  const uint32_t latin = Matiere("Latin"), allemand = Matiere("Allemand");
  // Birth dates across two years: day-first texts would sort them wrongly.
  const uint32_t martin = Eleve("MARTIN", "Jean", b, Jour(2009, 1, 5));
  Eleve("BERNARD", "Alice", a, Jour(2008, 12, 31));
  const uint32_t dupont = Eleve("DUPONT", "Zoé", a, Jour(2009, 3, 2));
  const uint32_t arnaud = Eleve("ARNAUD", "Yves", b, Jour(2008, 2, 20));
  Option(martin, latin, 1);
  Option(dupont, allemand, 1);
  Option(arnaud, latin, 1);
  Ouvrir();
  TVekSortedStringList* l = FicheListeEleves->Liste;
  EXPECT_EQ(Noms(), (QStringList{"ARNAUD", "BERNARD", "DUPONT", "MARTIN"}));

  struct Cas {
    QString Tri1, Tri2;
    QStringList Attendu;
  } cas[] = {
      {"ColEleveClasse", "ColElevePrenom", {"BERNARD", "DUPONT", "MARTIN", "ARNAUD"}},
      {"ColEleveNaissance", "ColElevePrenom", {"ARNAUD", "BERNARD", "MARTIN", "DUPONT"}},
      {"ColEleveClasse", "ColEleveNaissance", {"BERNARD", "DUPONT", "ARNAUD", "MARTIN"}},
      {"ColEleveOptions", "ColEleveNom", {"BERNARD", "DUPONT", "ARNAUD", "MARTIN"}},
      {"ColEleveSexe", "ColEleveNom", {"ARNAUD", "BERNARD", "DUPONT", "MARTIN"}},
  };
  for (const Cas& c : cas) {
    l->PlacerTri(1, c.Tri1);
    l->PlacerTri(2, c.Tri2);
    FicheListeEleves->TrierLesEleves();
    EXPECT_EQ(Noms(), c.Attendu) << c.Tri1.toStdString() << " " << c.Tri2.toStdString();
    EXPECT_EQ(ColonneTriEleves1.EnQString(), c.Tri1);
    EXPECT_EQ(ColonneTriEleves2.EnQString(), c.Tri2);
  }
  // The second cursor comes back on its column when the list is shown again.
  FermerListeRessource();
  Ouvrir();
  EXPECT_EQ(l->ColonneTri(2), QStringLiteral("ColEleveNom"));
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{});
}

// Rows of equal keys keep the order the students were entered in, whatever their birth dates
// (the names' own order) or the order the list showed before.
TEST_F(ListeEleves, LesEgauxDuTriRestentDansLOrdreDeSaisie) {
  const uint32_t a = Classe("3A");
  const uint32_t jean1 = Eleve("MARTIN", "Jean", a, Jour(2009, 1, 5));
  const uint32_t jean2 = Eleve("MARTIN", "Jean", a, Jour(2008, 3, 1));
  const uint32_t arnaud = Eleve("ARNAUD", "Yves", a, Jour(2008, 2, 20));
  const uint32_t anne = Eleve("MARTIN", "Anne", a, Jour(2009, 7, 9));
  Ouvrir();
  TVekSortedStringList* l = FicheListeEleves->Liste;
  using Lignes = std::vector<uint32_t>;
  EXPECT_EQ(FicheListeEleves->Lignes, (Lignes{arnaud, anne, jean1, jean2}));

  struct Cas {
    QString Tri1, Tri2;
    Lignes Attendu;
  } cas[] = {
      {"ColEleveSexe", "ColEleveNom", {arnaud, jean1, jean2, anne}},
      {"ColEleveNom", "ColElevePrenom", {arnaud, anne, jean1, jean2}},
      {"ColEleveClasse", "ColElevePrenom", {anne, jean1, jean2, arnaud}},
  };
  for (const Cas& c : cas) {
    l->PlacerTri(1, c.Tri1);
    l->PlacerTri(2, c.Tri2);
    FicheListeEleves->TrierLesEleves();
    EXPECT_EQ(FicheListeEleves->Lignes, c.Attendu) << c.Tri1.toStdString() << " " << c.Tri2.toStdString();
  }
  RafraichirListeEleves();
  EXPECT_EQ(FicheListeEleves->Lignes, (Lignes{anne, jean1, jean2, arnaud}));
}

// The groups column, read for the rows that show or sort on it: each fill reads them anew.
TEST_F(ListeEleves, ColonneDesGroupesTexteEtTri) {
  const uint32_t latin = Groupe("Latin"), grec = Groupe("Grec");
  const uint32_t albert = Eleve("ALBERT", "Jo"), bruno = Eleve("BRUNO", "Lu"), celine = Eleve("CELINE", "Mo");
  ASSERT_TRUE(AjouterRelationGroupeEleve(albert, latin));
  ASSERT_TRUE(AjouterRelationGroupeEleve(bruno, grec));
  ASSERT_TRUE(AjouterRelationGroupeEleve(bruno, latin));
  Ouvrir();
  TVekSortedStringList* l = FicheListeEleves->Liste;
  l->PlacerTri(1, QStringLiteral("ColEleveGroupes"));
  l->PlacerTri(2, QStringLiteral("ColEleveNom"));
  FicheListeEleves->TrierLesEleves();
  EXPECT_EQ(Noms(), (QStringList{"CELINE", "ALBERT", "BRUNO"}));
  struct Cas {
    uint32_t Eleve;
    QString Attendu;
  } avant[] = {{albert, "Latin"}, {bruno, "Latin, Grec"}, {celine, ""}}, apres[] = {{albert, ""}, {celine, "Grec"}};
  for (const Cas& c : avant) EXPECT_EQ(TexteDe(c.Eleve, TexteEleveGroupes), c.Attendu) << c.Eleve;
  ASSERT_TRUE(AjouterRelationGroupeEleve(celine, grec));
  ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
  TableRelationsGroupeEleve->Groupe = latin;
  TableRelationsGroupeEleve->Eleve = albert;
  ChercherCle(TableRelationsGroupeEleve, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  RetirerEleveDuGroupeNumero(NumeroEnregistrement(TableRelationsGroupeEleve));
  RafraichirListeEleves();
  EXPECT_EQ(Noms(), (QStringList{"ALBERT", "CELINE", "BRUNO"}));
  for (const Cas& c : apres) EXPECT_EQ(TexteDe(c.Eleve, TexteEleveGroupes), c.Attendu) << c.Eleve;
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{});
}

TEST_F(ListeEleves, LaSelectionSuitDansLesClassesEtLesGroupes) {
  const uint32_t a = Classe("3A"), b = Classe("3B"), c = Classe("3C");
  const uint32_t latin = Groupe("Latin"), grec = Groupe("Grec");
  const uint32_t e1 = Eleve("ALBERT", "Jo", a), e2 = Eleve("BRUNO", "Lu", b);
  Eleve("CELINE", "Mo", c);
  ASSERT_TRUE(AjouterRelationGroupeEleve(e1, latin));
  ASSERT_TRUE(AjouterRelationGroupeEleve(e2, grec));
  ASSERT_TRUE(AjouterRelationGroupeEleve(e2, latin));
  Ouvrir();
  TVekSortedStringList* l = FicheListeEleves->Liste;
  l->SelectionnerLigne(1);
  l->SelectionnerLigne(2);
  NoterSelectionEleves();
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 2u);
  EXPECT_EQ(EleveCourant.Nom.EnQString(), QStringLiteral("ALBERT"));
  const TypeTableauIndices& classes = DescripteursListesRessources[3].Selection;
  const TypeTableauIndices& groupes = DescripteursListesRessources[4].Selection;
  EXPECT_EQ(classes.Nombre, 2u);
  EXPECT_TRUE(ContientElement(a, classes) && ContientElement(b, classes));
  EXPECT_EQ(groupes.Nombre, 2u);
  EXPECT_TRUE(ContientElement(latin, groupes) && ContientElement(grec, groupes));

  // The n-th selected row of the list on screen.
  ASSERT_TRUE(PositionnerEleveLigne(2));
  EXPECT_EQ(TableEleves->Nom.EnQString(), QStringLiteral("BRUNO"));
  EXPECT_FALSE(PositionnerEleveLigne(3));

  SelectionnerTousEleves();
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 3u);
  ViderSelectionEleves();
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 0u);
  EXPECT_EQ(l->NombreLignesSelectionnees(), 0u);
}

TEST_F(ListeEleves, SuppressionGardeSelectionnesCeuxQueLUtilisateurGarde) {
  Eleve("ALBERT", "Jo");
  Eleve("BRUNO", "Lu");
  Eleve("CELINE", "Mo");
  Ouvrir();
  FicheListeEleves->Liste->SelectionnerLigne(1);
  FicheListeEleves->Liste->SelectionnerLigne(3);
  NoterSelectionEleves();
  Interaction.ReponseParDefaut = mrYes;
  ASSERT_TRUE(ZoneListeRessource(5)->CommandeListe("CmdSupprimerSelection"));
  ZoneListeRessource(5)->CommandeListe("CmdSupprimerSelection")();
  EXPECT_EQ(Noms(), QStringList{"BRUNO"});
  EXPECT_EQ(NombreEleves(), 1u);
}

// Creation walks: each ending with the texts captured and the records checked.
TEST_F(ListeEleves, MarchesDeCreation) {
  const uint32_t existant = Eleve("DURAND", "Lea");
  const TypeEleve avant = Lire(existant);
  struct Cas {
    const char* Nom;
    QStringList Touches;
    std::vector<QString> Messages;
    QStringList Noms;
    TypeDate Naissance;
    uint8_t Sexe;
  } cas[] = {
      // Validated to the end, then Escape on the next student's name.
      {"complete", {"MARTIN", "Paul", "03/04/2010", "F", "<Echap>"}, {}, {"DURAND", "MARTIN"}, Jour(2010, 4, 3), 1},
      // Escape on the name: nobody is created.
      {"echap", {"<Echap>"}, {}, {"DURAND"}, 0, 0},
      // A tomorrow's date and a lower-case sex are refused and edited again.
      {"refus",
       {"MARTIN", "Paul", "16/06/2024", "15/06/2024", "m", "M", "<Echap>"},
       {"16/06/2024 n'est pas une date valide", "m n'est pas valide"},
       {"DURAND", "MARTIN"},
       Jour(2024, 6, 15),
       0},
      // A duplicate at the first names: nothing created, the walk ends, the other student untouched.
      {"doublon", {"DURAND", "Lea"}, {"Cet élève est déjà dans la liste."}, {"DURAND"}, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Ouvrir();
    Interaction.Messages.clear();
    int etape = 0;
    Saisir(c.Touches, etape);
    L()->SaisirLigneCreation({0, 1});
    ArreterSaisies();
    EXPECT_EQ(etape, c.Touches.size());
    EXPECT_EQ(Interaction.Messages, c.Messages);
    EXPECT_EQ(Noms(), c.Noms);
    if (c.Noms.size() == 2) {
      ASSERT_TRUE(ChercherEleveParNom(QStringLiteral("MARTIN")));
      EXPECT_EQ(TableEleves->Prenoms.EnQString(), QStringLiteral("Paul"));
      EXPECT_EQ(TableEleves->DateNaissance, c.Naissance);
      EXPECT_EQ(TableEleves->Sexe, c.Sexe);
      EXPECT_EQ(TableEleves->Annees[1].Classe, 0u);
      SupprimerEleveNumero(NumeroEnregistrement(TableEleves));
    }
    const TypeEleve apres = Lire(existant);
    EXPECT_EQ(std::memcmp(&avant, &apres, sizeof avant), 0);
    FermerListeRessource();
  }
}

// A name typed in the list is stored without the blanks around it, as the import takes it, so
// that importing the same student later finds him; a name of blanks is refused with its own
// message and the cell is edited again.
TEST_F(ListeEleves, UnNomSaisiSansLesBlancsAutour) {
  Ouvrir();
  int etape = 0;
  Saisir({"<Azerty>   ", "<Azerty>  L’ŒUVRE  ", "<Azerty>  Anne  ", "<Echap>"}, etape);
  L()->SaisirLigneCreation({0, 1});
  ArreterSaisies();
  EXPECT_EQ(etape, 4);
  const std::vector<QString> vide{QString::fromUtf8("Le nom ne peut pas être vide !")};
  EXPECT_EQ(Interaction.Messages, vide);
  ASSERT_EQ(FicheListeEleves->Lignes.size(), 1u);
  const uint32_t oeuvre = FicheListeEleves->Lignes.front();
  EXPECT_EQ(Lire(oeuvre).Nom.EnQString(), QString::fromUtf8("L’ŒUVRE"));
  EXPECT_EQ(Lire(oeuvre).Prenoms.EnQString(), QStringLiteral("Anne"));

  // Renamed to blanks: refused, the cell again, Escape; the name stays.
  Interaction.Messages.clear();
  L()->SelectionnerLigne(1);
  NoterSelectionEleves();
  etape = 0;
  Saisir({"<Azerty>  ", "<Echap>"}, etape);
  L()->ModifierLigne({0, L()->FixedRows()});
  ArreterSaisies();
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Interaction.Messages, vide);
  EXPECT_EQ(Lire(oeuvre).Nom.EnQString(), QString::fromUtf8("L’ŒUVRE"));
}

TEST_F(ListeEleves, MarcheDeModification) {
  const uint32_t albert = Eleve("ALBERT", "Jo"), bruno = Eleve("BRUNO", "Jo");
  Ouvrir();
  const int32_t premiere = L()->FixedRows();
  // Another BRUNO Jo exists: refused, the cell edited again, Escape ends with nothing changed.
  L()->SelectionnerLigne(1);
  NoterSelectionEleves();
  int etape = 0;
  Saisir({"BRUNO", "<Echap>"}, etape);
  L()->ModifierLigne({0, premiere});
  ArreterSaisies();
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Cet élève est déjà dans la liste.")});
  EXPECT_EQ(Lire(albert).Nom.EnQString(), QStringLiteral("ALBERT"));

  // Validated: the walk goes down the column and ends after the last row.
  Interaction.Messages.clear();
  etape = 0;
  Saisir({"CLAUDE", "ALAIN"}, etape);
  L()->ModifierLigne({0, premiere});
  ArreterSaisies();
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{});
  EXPECT_EQ(Lire(albert).Nom.EnQString(), QStringLiteral("CLAUDE"));
  EXPECT_EQ(Lire(bruno).Nom.EnQString(), QStringLiteral("ALAIN"));
  EXPECT_EQ(Noms(), (QStringList{"ALAIN", "CLAUDE"}));

  // The sex toggles without an editor.
  const int32_t colonne = FicheListeEleves->Liste->RangColonneNommee(QStringLiteral("ColEleveSexe")) - 1;
  const int32_t ligne = FicheListeEleves->LigneEnregistrement(bruno) + premiere - 1;
  L()->ViderSelection();
  L()->SelectionnerLigne(static_cast<uint32_t>(ligne - premiere + 1));
  NoterSelectionEleves();
  L()->ModifierLigne({colonne, ligne});
  EXPECT_EQ(Lire(bruno).Sexe, 1);
}

// The name column follows its texts: a name typed longer widens it, a resize keeps that width,
// and once the long name is gone a fill and a resize give the column back its own width.
TEST_F(ListeEleves, LaColonneDesNomsSuitLesNomsSaisis) {
  const uint32_t albert = Eleve("ALBERT", "Jo");
  Eleve("BRUNO", "Jo");
  // The room of a main window.
  LargeurClient = 1600;
  HauteurUtile = 600;
  Ouvrir();
  RetaillerListeRessource();
  const auto largeurNom = [this] { return L()->LargeurColonne(L()->NumeroColonne(QStringLiteral("ColEleveNom"))); };
  const int32_t avant = largeurNom();
  const QString long_ = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
  const int32_t besoin = LargeurTexteLigne(L()->font(), L()->viewport(), long_) + 2 * 3;
  ASSERT_GT(besoin, avant);

  L()->SelectionnerLigne(1);
  NoterSelectionEleves();
  int etape = 0;
  Saisir({"<Azerty>" + long_, "<Echap>"}, etape);
  L()->ModifierLigne({0, L()->FixedRows()});
  ArreterSaisies();
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Lire(albert).Nom.EnQString(), long_);
  EXPECT_EQ(Noms(), (QStringList{"BRUNO", long_}));
  EXPECT_EQ(largeurNom(), besoin);
  RetaillerListeRessource();
  EXPECT_EQ(largeurNom(), besoin);

  SupprimerEleveNumero(albert);
  RafraichirListeEleves();
  RetaillerListeRessource();
  EXPECT_EQ(largeurNom(), avant);
  LargeurClient = 0;
  HauteurUtile = 0;
}

// Two students of one name: each first-names cell shows the text that tells them apart whole,
// the column measured on what the cells show.
TEST_F(ListeEleves, LesPrenomsDesHomonymesSontEntiersAvecCeQuiLesDistingue) {
  const uint32_t premier = Eleve("DUPONT", "Jean-Christophe", 0, 41345);
  const uint32_t second = Eleve("DUPONT", "Jean-Christophe", 0, 41346);
  Eleve("MARTIN", "Jean-Christophe", 0, 41347);
  LargeurClient = 1600;
  HauteurUtile = 600;
  Ouvrir();
  RetaillerListeRessource();
  const QString colonne = QStringLiteral("ColElevePrenom");
  const TextesDessines textes(L()->viewport());
  QStringList vus;
  for (int32_t r = L()->FixedRows(); r < L()->RowCount(); ++r) {
    const QRect rangee = L()->CellRect(0, r);
    vus << textes.Dans({L()->XColonneNommee(colonne), rangee.top(), L()->LargeurColonneNommee(colonne), rangee.height()});
  }
  for (const uint32_t e : {premier, second}) {
    AllerAEnregistrement(TableEleves, e);
    const QString prenoms = PrenomsEleve();
    ASSERT_NE(prenoms, QStringLiteral("Jean-Christophe"));
    EXPECT_TRUE(vus.contains(prenoms)) << prenoms.toStdString() << " in " << vus.join(u'|').toStdString();
  }
  LargeurClient = 0;
  HauteurUtile = 0;
}

// The name field refuses, typed or pasted, a character the base cannot hold, naming it and the
// field, and keeps the rest; a letter followed by a combining accent is stored as one letter.
TEST_F(ListeEleves, UnNomNeGardeQueDesCaracteresDeLaBase) {
  const uint32_t albert = Eleve("ALBERT", "Jo");
  Ouvrir();
  const int32_t premiere = L()->FixedRows();
  L()->SelectionnerLigne(1);
  NoterSelectionEleves();
  QString vu;
  int champs = 0;
  int attentes = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (ChampSimpleEnCours.isNull() || !ChampSimpleEnCours->isVisible()) return;
    TChampsSaisieSimple* c = ChampSimpleEnCours;
    if (champs++ > 0) {
      QTest::keyClick(c, Qt::Key_Escape);
      return;
    }
    // As for the user, the field holds the keyboard (a loaded machine activates the window late).
    if (!c->hasFocus() && attentes++ < 400) {
      champs = 0;
      c->activateWindow();
      c->setFocus(Qt::OtherFocusReason);
      return;
    }
    ASSERT_TRUE(c->hasFocus());
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    QTest::sendKeyEvent(QTest::Click, c, Qt::Key_unknown, QString::fromUtf8("Ł"), Qt::NoModifier);
    QCoreApplication::processEvents();
    QTest::keyClicks(c, QStringLiteral("ZOE"));
    QTest::sendKeyEvent(QTest::Click, c, Qt::Key_unknown, QString(QChar(0x0308)), Qt::NoModifier);
    QApplication::clipboard()->setText(QString::fromUtf8("Ł"));
    QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    vu = c->text();
    QTest::keyClick(c, Qt::Key_Return);
  });
  pilote.start(5);
  L()->ModifierLigne({0, premiere});
  pilote.stop();
  EXPECT_EQ(vu, QString::fromUtf8("ZOË"));
  EXPECT_EQ(Lire(albert).Nom.Texte(), std::string("ZO\xCB"));
  const QString refus = QString::fromUtf8(
      "Le caractère « Ł » (U+0141) du champ « Nom » ne peut pas être enregistré dans la base : elle n'a pas ce caractère.");
  EXPECT_EQ(Interaction.Messages, (std::vector<QString>{refus, refus}));
}

// The first-name field's refusal names the field as its column's title does, « Prénom ».
TEST_F(ListeEleves, LeRefusDUnCaractereDuPrenomNommeLaColonne) {
  const uint32_t albert = Eleve("ALBERT", "Jo");
  Ouvrir();
  const int32_t colonne = FicheListeEleves->Liste->RangColonneNommee(QStringLiteral("ColElevePrenom")) - 1;
  L()->SelectionnerLigne(1);
  NoterSelectionEleves();
  int champs = 0, attentes = 0;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (ChampSimpleEnCours.isNull() || !ChampSimpleEnCours->isVisible()) return;
    TChampsSaisieSimple* c = ChampSimpleEnCours;
    if (champs++ > 0) {
      QTest::keyClick(c, Qt::Key_Escape);
      return;
    }
    // As for the user, the field holds the keyboard (a loaded machine activates the window late).
    if (!c->hasFocus() && attentes++ < 400) {
      champs = 0;
      c->activateWindow();
      c->setFocus(Qt::OtherFocusReason);
      return;
    }
    QTest::keyClick(c, Qt::Key_End);
    QTest::sendKeyEvent(QTest::Click, c, Qt::Key_unknown, QString::fromUtf8("Ł"), Qt::NoModifier);
    QCoreApplication::processEvents();
    QTest::keyClick(c, Qt::Key_Return);
  });
  pilote.start(5);
  L()->ModifierLigne({colonne, L()->FixedRows()});
  pilote.stop();
  EXPECT_EQ(Lire(albert).Prenoms.Texte(), std::string("Jo"));
  EXPECT_EQ(Interaction.Messages,
            (std::vector<QString>{QString::fromUtf8("Le caractère « Ł » (U+0141) du champ « Prénom » ne peut pas être "
                                                    "enregistré dans la base : elle n'a pas ce caractère.")}));
}

TEST_F(ListeEleves, DateDeNaissanceAbandonneeOuEnregistree) {
  const uint32_t albert = Eleve("ALBERT", "Jo", 0, Jour(2008, 3, 1));
  FixerMarquageBase(nullptr);
  FichierKAL.FixerModifie(false);
  Ouvrir();
  const int32_t colonne = FicheListeEleves->Liste->RangColonneNommee(QStringLiteral("ColEleveNaissance")) - 1;
  const int32_t ligne = L()->FixedRows();
  L()->SelectionnerLigne(1);
  NoterSelectionEleves();

  // A new date typed, then Escape: nothing stored, the base not modified.
  int etape = 0;
  Saisir({"<Azerty>15/03/2008<Echap>"}, etape);
  L()->ModifierLigne({colonne, ligne});
  ArreterSaisies();
  EXPECT_EQ(etape, 1);
  EXPECT_EQ(TextesOfferts, QStringList{"01/03/2008"});
  EXPECT_EQ(Lire(albert).DateNaissance, Jour(2008, 3, 1));
  EXPECT_FALSE(FichierKAL.Modifie());

  // The same date validated: stored, the base modified.
  etape = 0;
  Saisir({"<Azerty>15/03/2008"}, etape);
  L()->ModifierLigne({colonne, ligne});
  ArreterSaisies();
  EXPECT_EQ(etape, 1);
  EXPECT_EQ(Lire(albert).DateNaissance, Jour(2008, 3, 15));
  EXPECT_TRUE(FichierKAL.Modifie());
  FichierKAL.FixerModifie(false);
  FichierSauvegarde.FixerModifie(false);
}

TEST_F(ListeEleves, ElevesDesClassesEtDesGroupesSelectionnes) {
  const uint32_t a = Classe("3A"), b = Classe("3B");
  const uint32_t latin = Groupe("Latin"), grec = Groupe("Grec");
  const uint32_t anglais = Matiere("Anglais");
  const uint32_t e1 = Eleve("ALBERT", "Jo", a), e2 = Eleve("BRUNO", "Lu", b), e3 = Eleve("CELINE", "Mo", a);
  ASSERT_TRUE(AjouterRelationGroupeEleve(e1, latin));
  ASSERT_TRUE(AjouterRelationGroupeEleve(e1, grec));
  ASSERT_TRUE(AjouterRelationGroupeEleve(e2, grec));
  Option(e3, anglais, 1);
  Option(e2, anglais, 1);

  AffichageElevesCourant = &AffichageEleves;
  TypeTableauIndices groupes;
  AjouterElement(latin, groupes);
  AjouterElement(grec, groupes);
  CalculerAffichageEleves(AffichageGroupes, groupes);
  // Listed once though in both groups.
  EXPECT_EQ(ElevesAffiches(), (std::vector<uint32_t>{e1, e2}));

  TypeTableauIndices classes;
  AjouterElement(a, classes);
  AjouterElement(b, classes);
  AffichageEleves.ColonneTri.Affecter(QStringLiteral("ColOption1Eleve"));
  CalculerAffichageEleves(AffichageClasses, classes);
  // The students without a first option come last.
  EXPECT_EQ(ElevesAffiches(), (std::vector<uint32_t>{e2, e3, e1}));
  AffichageEleves.ColonneTri.Affecter(QStringLiteral("ColClasseEleve"));
  TrierAffichageEleves();
  EXPECT_EQ(ElevesAffiches(), (std::vector<uint32_t>{e1, e3, e2}));
  ViderAffichageEleves();
  AffichageEleves.ColonneTri.Affecter(QString());
  AffichageElevesCourant = nullptr;
}

TEST_F(ListeEleves, VueDesClassesAjouterEtDeuxClasses) {
  const uint32_t a = Classe("3A"), b = Classe("3B");
  const uint32_t e1 = Eleve("ALBERT", "Jo", a), e2 = Eleve("BRUNO", "Lu", b), libre = Eleve("CELINE", "Mo");
  ListeRessourceCourante = 3;
  AjouterElement(a, DescripteursListesRessources[3].Selection);
  AfficherAffichageEleves(&Hote, 0);
  ASSERT_NE(FicheAffichageEleve, nullptr);
  TVekSortedStringList* l = FicheAffichageEleve->ListeEleve;
  EXPECT_EQ(FicheAffichageEleve->Lignes, std::vector<uint32_t>{e1});
  EXPECT_EQ(l->Liste()->FixedRows(), 2);  // the "Ajouter" row
  EXPECT_FALSE(l->ColonneNommeeAffichee(QStringLiteral("ColClasseEleve")));

  // A student with grades and a class stays, with the message once; the others are moved.
  auto n = Zero<TypeNoteDEleve>();
  n.Eleve = e2;
  n.Note = 100;
  n.Devoir = 1;
  Inserer(TableNotesDEleve, n);
  AjouterElevesSelectionnes({e2, libre});
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{QString::fromUtf8("L'élève BRUNO ne peut changer de classe car il a déjà des notes.")});
  EXPECT_EQ(Lire(libre).Annees[1].Classe, a);
  EXPECT_EQ(Lire(e2).Annees[1].Classe, b);
  EXPECT_EQ(FicheAffichageEleve->Lignes.size(), 2u);

  // Two classes: no creation row, the class column shown and the birth date hidden.
  AjouterElement(b, DescripteursListesRessources[3].Selection);
  RafraichirAffichageEleves(0);
  EXPECT_EQ(l->Liste()->FixedRows(), 1);
  EXPECT_TRUE(l->ColonneNommeeAffichee(QStringLiteral("ColClasseEleve")));
  EXPECT_FALSE(l->ColonneNommeeAffichee(QStringLiteral("ColDateNaissanceEleve")));
  EXPECT_EQ(FicheAffichageEleve->Lignes.size(), 3u);

  // The students' selection follows the rows; PositionnerEleveLigne reads this list.
  l->SelectionnerLigne(3);
  l->SelectionnerLigne(1);
  FicheAffichageEleve->SurSelection();
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 2u);
  ASSERT_TRUE(PositionnerEleveLigne(1));
  EXPECT_EQ(NumeroEnregistrement(TableEleves), FicheAffichageEleve->Lignes[0]);
  ASSERT_TRUE(PositionnerEleveLigne(2));
  EXPECT_EQ(NumeroEnregistrement(TableEleves), FicheAffichageEleve->Lignes[2]);
  MasquerAffichageEleves();
  ListeRessourceCourante = 0;
}

// A base of the teacher edition creates the students of one selected class in its list:
// name, first name, then the birth date (yesterday offered), and the student is in the class.
TEST_F(ListeEleves, NouvelEleveDeLaClasseEnEditionProfesseur) {
  ProfesseurCourant = 1;
  const uint32_t a = Classe("3A");
  Eleve("ALBERT", "Jo", a);
  ListeRessourceCourante = 3;
  AjouterElement(a, DescripteursListesRessources[3].Selection);
  AfficherAffichageEleves(&Hote, 0);
  ASSERT_NE(FicheAffichageEleve, nullptr);
  TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
  ASSERT_EQ(l->FixedRows(), 2);
  int etape = 0;
  Saisir({"NOUVEAU", "Tom", "31/02/2011", "01/02/2011"}, etape);
  l->SaisirLigneCreation({0, 1});
  ArreterSaisies();
  EXPECT_EQ(etape, 4);
  ASSERT_EQ(TextesOfferts.size(), 4);
  EXPECT_EQ(TextesOfferts[2], JoursVersDate(std::floor(Horloge) - 1).toString("dd/MM/yyyy"));
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{"31/02/2011 n'est pas une date valide"});
  ASSERT_TRUE(ChercherEleveParNom(QStringLiteral("NOUVEAU")));
  EXPECT_EQ(TableEleves->Prenoms.EnQString(), QStringLiteral("Tom"));
  EXPECT_EQ(TableEleves->DateNaissance, Jour(2011, 2, 1));
  EXPECT_EQ(TableEleves->Annees[1].Classe, a);
  EXPECT_EQ(FicheAffichageEleve->Lignes.size(), 2u);
  MasquerAffichageEleves();
  ListeRessourceCourante = 0;
}

// The class cell: the pick list "Classes" with "Aucune" first; a student with grades keeps his
// class, but one without a class may be given one.
TEST_F(ListeEleves, ChangementDeClasseDansLaListe) {
  FicheSelection = new TFicheSelection;
  const uint32_t a = Classe("3A"), b = Classe("3B");
  const uint32_t note = Eleve("NOTE", "Jo", a), libre = Eleve("LIBRE", "Lu", a), sans = Eleve("SANS", "Mo");
  for (uint32_t e : {note, sans}) {
    auto n = Zero<TypeNoteDEleve>();
    n.Eleve = e;
    n.Note = 100;
    n.Devoir = 1;
    Inserer(TableNotesDEleve, n);
  }
  struct Cas {
    uint32_t Eleve;
    int Ligne;  // of the pick list: 1 "Aucune", 2 "3A", 3 "3B"
    uint32_t Classe;
    QString Message;
  } cas[] = {
      {note, 3, a, QString::fromUtf8("L'élève NOTE ne peut changer de classe car il a déjà des notes.")},
      {note, 1, a, QString::fromUtf8("L'élève NOTE ne peut être enlevé de la classe car il a des notes.")},
      {sans, 3, b, {}},
      {libre, 3, b, {}},
      {libre, 1, 0, {}},
  };
  for (const Cas& c : cas) {
    Ouvrir();
    Interaction.Messages.clear();
    QTimer pilote;
    int ouvertures = 0;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      if (!FicheSelection->isVisible()) return;
      // The walk goes on to the next row: "Fermer" ends it there.
      if (++ouvertures > 1) return FicheSelection->reject();
      FicheSelection->ListeSelection->SelectionnerLigne(static_cast<uint32_t>(c.Ligne));
      FicheSelection->ListeSelectionSurSelection();
      FicheSelection->BoutonValider->click();
    });
    pilote.start(20);
    const int32_t premiere = L()->FixedRows();
    const int32_t ligne = FicheListeEleves->LigneEnregistrement(c.Eleve);
    L()->ViderSelection();
    L()->SelectionnerLigne(static_cast<uint32_t>(ligne));
    NoterSelectionEleves();
    const int32_t colonne = FicheListeEleves->Liste->RangColonneNommee(QStringLiteral("ColEleveClasse")) - 1;
    L()->ModifierLigne({colonne, ligne + premiere - 1});
    pilote.stop();
    EXPECT_EQ(Lire(c.Eleve).Annees[1].Classe, c.Classe) << c.Message.toStdString();
    std::vector<QString> attendus;
    if (!c.Message.isEmpty()) attendus.push_back(c.Message);
    EXPECT_EQ(Interaction.Messages, attendus);
    FermerListeRessource();
  }
  delete FicheSelection;
  FicheSelection = nullptr;
}

// The pick list of the class cell writes "Aucune" centred, the classes on the left;
// validated with no row selected, it opens again on the same cell; closed, the walk ends. The
// student's class stays.
TEST_F(ListeEleves, ValideeSansClasseLaListeRevient) {
  FicheSelection = new TFicheSelection;
  const uint32_t a = Classe("3A");
  Classe("3B");
  const uint32_t e = Eleve("LIBRE", "Lu", a);
  Ouvrir();
  int ouvertures = 0;
  int gaucheAucune = -1, gaucheClasse = -1;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (!FicheSelection->isVisible()) return;
    if (++ouvertures > 1) return FicheSelection->reject();
    TVekStringList* l = FicheSelection->ListeSelection;
    // The leftmost ink of a row, from its cell's left edge.
    const QImage image = l->viewport()->grab().toImage();
    auto gauche = [&](int32_t Ligne) {
      const QRect r = l->CellRect(0, Ligne).intersected(image.rect());
      for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top() + 1; y < r.bottom(); ++y)
          if (qGray(image.pixel(x, y)) < 100) return x - r.left();
      return -1;
    };
    gaucheAucune = gauche(0);
    gaucheClasse = gauche(1);
    // A row clicked enables "Valider"; the single-row list cannot lose it to a click, so the
    // selection is emptied as a refill would.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->CellRect(0, 1).center());
    l->ViderSelection();
    EXPECT_TRUE(FicheSelection->BoutonValider->isEnabled());
    FicheSelection->BoutonValider->click();
  });
  pilote.start(20);
  const int32_t ligne = FicheListeEleves->LigneEnregistrement(e);
  L()->ViderSelection();
  L()->SelectionnerLigne(static_cast<uint32_t>(ligne));
  NoterSelectionEleves();
  const int32_t colonne = FicheListeEleves->Liste->RangColonneNommee(QStringLiteral("ColEleveClasse")) - 1;
  L()->ModifierLigne({colonne, ligne + L()->FixedRows() - 1});
  pilote.stop();
  EXPECT_EQ(ouvertures, 2);
  EXPECT_EQ(Lire(e).Annees[1].Classe, a);
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_GT(gaucheAucune, 30) << "centré dans ses 138 pixels";
  EXPECT_GE(gaucheClasse, 0);
  EXPECT_LT(gaucheClasse, 8) << "les classes à gauche";
  FermerListeRessource();
  delete FicheSelection;
  FicheSelection = nullptr;
}

// Deleting a row of the group view takes its student out of the selected groups, after the
// question; his other groups stay.
TEST_F(ListeEleves, SuppressionDansLaVueDesGroupes) {
  const uint32_t latin = Groupe("Latin"), grec = Groupe("Grec"), allemand = Groupe("Allemand");
  const uint32_t e1 = Eleve("ALBERT", "Jo"), e2 = Eleve("BRUNO", "Lu");
  for (uint32_t g : {latin, grec, allemand}) ASSERT_TRUE(AjouterRelationGroupeEleve(e1, g));
  ASSERT_TRUE(AjouterRelationGroupeEleve(e2, latin));
  ListeRessourceCourante = 4;
  AjouterElement(latin, DescripteursListesRessources[4].Selection);
  AjouterElement(grec, DescripteursListesRessources[4].Selection);
  AfficherAffichageEleves(&Hote, 0);
  ASSERT_NE(FicheAffichageEleve, nullptr);
  EXPECT_EQ(FicheAffichageEleve->Lignes, (std::vector<uint32_t>{e1, e2}));
  FicheAffichageEleve->ListeEleve->SelectionnerLigne(1);
  FicheAffichageEleve->SurSelection();
  Interaction.Reponses = {mrYes};
  FicheAffichageEleve->SurSuppression();
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{"Voulez-vous supprimer cet élève de ces groupes ?"});
  AllerAEnregistrement(TableEleves, e1);
  EXPECT_FALSE(EleveDansGroupe(latin));
  EXPECT_FALSE(EleveDansGroupe(grec));
  EXPECT_TRUE(EleveDansGroupe(allemand));
  MasquerAffichageEleves();
  ListeRessourceCourante = 0;
}

}  // namespace
