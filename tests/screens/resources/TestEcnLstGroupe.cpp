/*
 * Drives the resource list of groups end to end: in-memory tables are filled, the list form is
 * activated in a host panel, and the tests check the sorted rows, texts, selection and messages
 * that follow. The tables share one working pattern: a table pointer is also the buffer of its
 * current record, so a record is moved to before its fields are read or changed. The fixture
 * rebuilds tables, form and dispatcher entry 4 for each test, and a scripted interaction answers
 * the questions and keeps the messages. Tests that activate the list deactivate it and put
 * ListeRessourceCourante back to 0.
 */
#include "EcnLstGroupe.h"

#include "ClavierAzerty.h"
#include "EcnAffPeriode.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalTables.h"
#include "TableInd.h"

#include "EcnVide.h"
#include "Saisies.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Copies r over the table's record buffer, adds it, and returns the new record number, which the
// link records use as their reference. The raw copy overwrites the whole buffer, so nothing is
// left over from the record that was current before.
template <class T>
uint32_t Inserer(T* Table, T r) {
  std::memcpy(static_cast<void*>(Table), &r, sizeof(T));
  AjouterEnregistrement(Table);
  EXPECT_EQ(StatutTable, StatutTrouve);
  return NumeroEnregistrement(Table);
}

// Clears the bytes of the whole record, padding included, so that a test sets just the fields it
// cares about and the rest is 0.
template <class T>
T Zero() {
  T r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return r;
}

class ListeGroupes : public ::testing::Test {
 protected:
  // The list shown in Hote, as the current resource list.
  static void Ouvrir(TVekPanel& Hote) {
    // ListeRessourceCourante is set before the activation, and the refresh comes last so that the
    // groups added beforehand get their rows.
    Hote.resize(800, 500);
    Hote.show();
    ListeRessourceCourante = 4;
    ActiverListeGroupes(&Hote, 0);
    RafraichirListeGroupes();
  }
  InteractionScriptee Interaction;
  uint32_t Identifiants = 1000;

  // The order matters: tables and default data come first, then the messages are cleared so that
  // tests can count them from zero, and the form exists before its list is installed and looked up
  // as zone 4.
  void SetUp() override {
    ProfesseurCourant = 0;
    ModeCopieProfesseur = false;
    IndiceLargeurEcran = 0;  // the narrowest width class, whatever a previous test left
    CreerToutesTables();
    AjouterDonneesParDefaut();
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    FixerInteraction(&Interaction);
    // The base-marking hook is replaced by one that does nothing; TearDown takes it away again.
    FixerMarquageBase([] {});
    FicheListeGroupes = new TFicheListeGroupes;
    InstallerListeGroupes();
    DescripteursListesRessources[4].Liste = ZoneListeRessource(4)->Liste();
    OngletCourant = OngletRessources;
    ListeRessourceCourante = 0;
    // An empty sort column keeps the choice of one test from deciding the row order of the next.
    ColonneTriGroupes.Affecter(QString());
  }
  // The form is deleted first and its pointer nulled, then the state that outlives it is reset. A
  // test may already have deleted the form and nulled the pointer: deleting null does nothing.
  void TearDown() override {
    delete FicheListeGroupes;
    FicheListeGroupes = nullptr;
    DescripteursListesRessources[4] = DescripteurListeRessource{};
    TableTriGroupes.clear();
    OngletCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    LibererFichesDifferees();
  }

  // Adds a group through AjouterGroupe rather than Inserer, so it gets whatever that call fills
  // in. The new group is left as the current record of TableGroupes, and its record number is
  // returned.
  static uint32_t Groupe(const char* Nom) {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = Nom;
    EXPECT_TRUE(AjouterGroupe()) << Nom;
    return NumeroEnregistrement(TableGroupes);
  }
  uint32_t Classe(const char* Nom, uint8_t Notation = 1) {
    auto c = Zero<TypeClasse>();
    c.Identifiant = ++Identifiants;
    c.Nom = Nom;
    c.TypeNotation = Notation;
    return Inserer(TableClasses, c);
  }
  // Creates n students in the class and links each to the group. Class and group are record
  // numbers, not Identifiant values; a class of 0 makes students without a class. Identifiants
  // also goes into the name, so names stay distinct across calls.
  void Eleves(uint32_t Groupe, uint32_t Classe, int n) {
    for (int i = 0; i < n; ++i) {
      auto e = Zero<TypeEleve>();
      e.Identifiant = ++Identifiants;
      e.Nom.Affecter(QStringLiteral("ELEVE%1").arg(Identifiants));
      e.Annees[1].Classe = Classe;
      const uint32_t eleve = Inserer(TableEleves, e);
      auto l = Zero<TypeRelationGroupeEleve>();
      l.Identifiant = ++Identifiants;
      l.Groupe = Groupe;
      l.Eleve = eleve;
      Inserer(TableRelationsGroupeEleve, l);
    }
  }
  // Links a class to a group directly, without any student; such classes are the ones shown in
  // parentheses in the group's text.
  void Lier(uint32_t Groupe, uint32_t Classe) {
    auto l = Zero<TypeRelationGroupeClasse>();
    l.Identifiant = ++Identifiants;
    l.Groupe = Groupe;
    l.Classe = Classe;
    Inserer(TableRelationsGroupeClasse, l);
  }
  // TexteGroupeClasse takes no argument and works on the current group, hence the move first.
  static QString Texte(uint32_t Groupe) {
    AllerAEnregistrement(TableGroupes, Groupe);
    return TexteGroupeClasse();
  }
  // Cle2 holds the group name whichever column is sorted on, so it can show the row order for
  // every column.
  static std::vector<QString> Noms() {
    std::vector<QString> noms;
    for (const LigneTriGroupe& l : TableTriGroupes) noms.push_back(l.Cle2);
    return noms;
  }
};

TEST_F(ListeGroupes, TexteDesClassesDuGroupe) {
  // Record order differs from name order.
  const uint32_t b = Classe("3B"), a = Classe("3A"), c = Classe("3C"), d = Classe("4D");
  const uint32_t anglais = Groupe("Anglais"), latin = Groupe("Latin"), grec = Groupe("Grec"), vide = Groupe("Vide"),
                 option = Groupe("Option");
  // Anglais gets students from 3B and 3A and a direct link to 3C, so its text is "3A/3B (3C)":
  // student classes by name, each once although 3B has two students, then the linked ones. Latin
  // has links alone and gives "(3C/4D)".
  Eleves(anglais, b, 2);
  Eleves(anglais, a, 1);
  Lier(anglais, c);
  Lier(latin, d);
  Lier(latin, c);
  Eleves(grec, b, 1);
  Eleves(option, 0, 1);  // a student without a class counts for nothing
  struct Cas {
    uint32_t Groupe;
    QString Attendu;
  } cas[] = {
      {anglais, "3A/3B (3C)"}, {latin, "(3C/4D)"}, {grec, "3B"}, {vide, ""}, {option, ""},
  };
  for (const Cas& k : cas) EXPECT_EQ(Texte(k.Groupe), k.Attendu) << k.Attendu.toStdString();
}

TEST_F(ListeGroupes, TriParColonne) {
  // The second argument is the notation type: 3A has 1, 2B has 2. Chinois takes students from both
  // and is the mixed case.
  const uint32_t c = Classe("3A", 1), s = Classe("2B", 2);
  const uint32_t petit = Groupe("Allemand"), grand = Groupe("Espagnol"), moyen = Groupe("Chinois"),
                 sans = Groupe("Breton");
  Eleves(petit, c, 1);
  Eleves(grand, s, 5);
  Eleves(moyen, c, 3);
  Eleves(moyen, s, 1);
  // The notation is stored in the group record, so it is worked out here once the students are
  // linked; before that the groups had no class to take it from.
  for (uint32_t g : {petit, grand, moyen, sans}) {
    AllerAEnregistrement(TableGroupes, g);
    TableGroupes->TypeNotation = NotationDuGroupe();
    ModifierEnregistrement(TableGroupes);
  }
  struct Cas {
    QString Colonne;
    std::vector<QString> Attendu;
  } cas[] = {
      {"ColGroupeNom", {"Allemand", "Breton", "Chinois", "Espagnol"}},
      {"ColGroupeEffectif", {"Espagnol", "Chinois", "Allemand", "Breton"}},
      {"ColGroupeClasse", {"Breton", "Espagnol", "Chinois", "Allemand"}},
      {"ColGroupeNotation", {"Breton", "Chinois", "Espagnol", "Allemand"}},
  };
  // Sizes are 5, 4, 1 and 0, so the headcount column sorts the largest first. The class column
  // follows the texts "", "2B", "2B/3A", "3A". For notation, Breton without students and the mixed
  // Chinois come before Espagnol (2) and Allemand (1).
  for (const Cas& k : cas) {
    RemplirTableTriGroupes(k.Colonne);
    EXPECT_EQ(Noms(), k.Attendu) << k.Colonne.toStdString();
  }
  RemplirTableTriGroupes("ColGroupeEffectif");
  EXPECT_EQ(TableTriGroupes[0].Effectif, 5u);
  EXPECT_EQ(TableTriGroupes[3].Effectif, 0u);
}

TEST_F(ListeGroupes, LesGroupesNonExtraitsOuInvisiblesNeSontPasListes) {
  Groupe("Latin");
  // One group loses Extrait and the other Visible, so that each flag is shown to be enough to keep
  // a group out of the list.
  const uint32_t cache = Groupe("Cache");
  const uint32_t invisible = Groupe("Invisible");
  AllerAEnregistrement(TableGroupes, cache);
  TableGroupes->Extrait = 0;
  ModifierEnregistrement(TableGroupes);
  AllerAEnregistrement(TableGroupes, invisible);
  TableGroupes->Visible = 0;
  ModifierEnregistrement(TableGroupes);
  RafraichirListeGroupes();
  EXPECT_EQ(Noms(), std::vector<QString>{"Latin"});
  EXPECT_EQ(IndexDernierGroupeExtrait(), 1u);
  // Three groups were created but the total reads 2, so one of the two unlisted groups is left out
  // of the total as well.
  EXPECT_EQ(FicheListeGroupes->LabelGroupes->text(), "Groupes : 1 / 2");
  // The beginning of a name is enough to find a group, while an empty text finds none.
  EXPECT_TRUE(ChercherGroupeParNom("La"));
  EXPECT_FALSE(ChercherGroupeParNom(""));
}

TEST_F(ListeGroupes, UnNomDejaPrisEstRefuseEtUnNouveauGroupeEstSelectionneSeul) {
  const uint32_t latin = Groupe("Latin");
  Groupe("Grec");
  RafraichirListeGroupes();
  // The counter is noted before the refused creation, to show that a refusal uses up no number.
  const int32_t compteur = CompteurGroupes;
  ViderGroupe(GroupeCreation);
  // "LATIN" against "Latin": the duplicate check ignores case.
  EXPECT_FALSE(EnregistrerNomGroupe(true, "LATIN"));
  EXPECT_EQ(CompteurGroupes, compteur);
  AllerAEnregistrement(TableGroupes, latin);
  EXPECT_FALSE(EnregistrerNomGroupe(false, "Grec"));
  // Moving to the record again reloads it, so the check reads the stored name and not what the
  // refused rename may have left in the buffer.
  AllerAEnregistrement(TableGroupes, latin);
  EXPECT_EQ(TableGroupes->Nom.EnQString(), "Latin");
  EXPECT_EQ(Interaction.Messages, (std::vector<QString>(2, QString::fromUtf8("Ce nom est déjà dans la liste !"))));

  ViderGroupe(GroupeCreation);
  ASSERT_TRUE(EnregistrerNomGroupe(true, "Option"));
  EXPECT_EQ(TableGroupes->TypeNotation, 0);
  // An accepted creation takes its Identifiant from the counter, which then stands at that value.
  EXPECT_EQ(TableGroupes->Identifiant, static_cast<uint32_t>(CompteurGroupes));
}

TEST_F(ListeGroupes, LaSuppressionRefuseLesGroupesUtilises) {
  struct Cas {
    const char* Nom;
    int Utilises;
    int Libres;
    int32_t Reponse;
    QString Message;
    uint32_t Restants;
  } cas[] = {
      {"un utilisé", 1, 0, mrOk, QString::fromUtf8("Ce groupe étant utilisé, il ne peut être supprimé !"), 2},
      {"deux utilisés", 2, 0, mrOk, QString::fromUtf8("Ces groupes étant utilisés, ils ne peuvent être supprimés !"), 3},
      {"un utilisé, deux libres", 1, 2, mrYes,
       QString::fromUtf8("1 groupe utilisé ne sera pas supprimé.\r\nVoulez-vous supprimer le reste de la sélection ?"), 2},
      {"libre", 0, 1, mrYes, QString::fromUtf8("Voulez-vous supprimer la sélection ?"), 1},
  };
  for (const Cas& c : cas) {
    // Each case needs empty tables, so the fixture is taken down and set up by hand. The pairs
    // stay balanced: the framework's own TearDown closes the last case.
    TearDown();
    SetUp();
    const uint32_t classe = Classe("3A");
    for (int i = 0; i < c.Utilises; ++i) {
      const uint32_t g = Groupe(QStringLiteral("UTILISE%1").arg(i).toLatin1().constData());
      auto s = Zero<TypeService>();
      s.Identifiant = ++Identifiants;
      // A service that refers to the group is what makes it used; students and linked classes do
      // not, as the free groups below have both and are deleted.
      s.EstService = 1;
      s.Groupe = g;
      Inserer(TableServices, s);
    }
    for (int i = 0; i < c.Libres; ++i) {
      const uint32_t g = Groupe(QStringLiteral("LIBRE%1").arg(i).toLatin1().constData());
      Eleves(g, classe, 1);
      Lier(g, classe);
    }
    RafraichirListeGroupes();
    // Rows are numbered from 1, hence the bounds. All listed groups are selected, used and free
    // alike.
    for (std::size_t i = 1; i <= TableTriGroupes.size(); ++i) FicheListeGroupes->ListeGroupes->SelectionnerLigne(i);
    Interaction.Reponses = {c.Reponse};
    SupprimerGroupesSelectionnes();
    ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Nom;
    EXPECT_EQ(Interaction.Messages[0], c.Message) << c.Nom;
    // NombreGroupes counts one more than the groups made here: with one used and two free, one
    // group is left and 2 is expected.
    EXPECT_EQ(NombreGroupes(), c.Restants) << c.Nom;
    // Only the cases answered with mrYes delete anything. Afterwards the used groups alone remain
    // selected: 1 in the mixed case, 0 when the group was free.
    if (c.Reponse == mrYes) {
      // The links of the deleted groups went with them.
      EXPECT_EQ(NombreRelationsGroupeClasse(), 0u) << c.Nom;
      EXPECT_EQ(NombreRelationsGroupeEleve(), 0u) << c.Nom;
      EXPECT_EQ(DescripteursListesRessources[4].Selection.Nombre, static_cast<uint32_t>(c.Utilises)) << c.Nom;
    }
  }
}

TEST_F(ListeGroupes, ColonnesSelonLaZone) {
  struct Cas {
    uint8_t Onglet;
    bool Notation;
    int32_t LargeurClasses;
  } cas[] = {
      {OngletRessources, true, 70}, {OngletServices, true, 70}, {OngletResultats, true, 70},
      {OngletNotes, false, 80},     {OngletBulletins, false, 80},
  };
  TVekPanel hote;
  for (const Cas& c : cas) {
    // The tab is set before the activation, since columns, widths and fixed rows are chosen from
    // it. The notes and bulletins tabs drop the notation column and give the classes 80 instead of
    // 70.
    OngletCourant = c.Onglet;
    ListeRessourceCourante = 4;
    ActiverListeGroupes(&hote, 0);
    TVekSortedStringList* l = FicheListeGroupes->ListeGroupes;
    EXPECT_EQ(l->NumeroColonne("ColGroupeNotation") > 0, c.Notation) << int(c.Onglet);
    EXPECT_EQ(l->LargeurColonneNommee("ColGroupeClasse"), c.LargeurClasses) << int(c.Onglet);
    // The resources tab has one more fixed row than the others: the creation row under the titles.
    EXPECT_EQ(l->Liste()->FixedRows(), c.Onglet == OngletRessources ? 2 : 1);
    DesactiverListeGroupes();
    ListeRessourceCourante = 0;
  }
}

// Every column is at least as wide as its bold title, "Effectif" included, at each width class.
TEST_F(ListeGroupes, LesTitresTiennentDansLeursColonnes) {
  TVekPanel hote;
  OngletCourant = OngletRessources;
  ListeRessourceCourante = 4;
  ActiverListeGroupes(&hote, 0);
  TVekSortedStringList* l = FicheListeGroupes->ListeGroupes;
  for (int32_t largeur : {640, 800, 1024}) {
    LargeurClient = largeur;
    HauteurUtile = 400;
    TaillesEcran t;
    ClasserTailleEcran(t, largeur, 400);
    ClasseLargeurEcran = t.ClasseLargeur;
    // The class counts from 1 and the index from 0, so both have to be set together before the
    // resize reads them.
    IndiceLargeurEcran = static_cast<uint8_t>(t.ClasseLargeur - 1);
    ZoneListeRessource(4)->Retailler();
    // Measured in bold, because that is how titles are drawn and bold text is wider than the
    // list's plain font. The 4 added to the width below is a margin for the cell.
    QFont gras = l->Liste()->font();
    gras.setBold(true);
    for (auto [colonne, titre] : {std::pair{"ColGroupeNom", "Nom"}, {"ColGroupeClasse", "Classe"},
                                  {"ColGroupeEffectif", "Effectif"}, {"ColGroupeNotation", "Notation"}})
      EXPECT_GE(l->LargeurColonneNommee(QString::fromLatin1(colonne)),
                QFontMetrics(gras).horizontalAdvance(QString::fromLatin1(titre)) + 4)
          << colonne << " " << largeur;
  }
  DesactiverListeGroupes();
  ListeRessourceCourante = 0;
  IndiceLargeurEcran = 0;
  // SetUp resets the index but not this class, so the test has to put it back itself.
  ClasseLargeurEcran = 1;
}

// Docked with the flag, the list carries the shared period selector; the menu's "Tout
// sélectionner" and "Supprimer la sélection" and the views' resize reach this list.
TEST_F(ListeGroupes, SelecteurDePeriodeCommandesDuMenuEtRetaillage) {
  // The shared selector must be installed before the list is activated with flag 1, which moves
  // its panel into the group form.
  InstallerSelecteurPeriode();
  Groupe("Latin");
  Groupe("Grec");
  const uint32_t avant = NombreGroupes();
  TVekPanel hote;
  OngletCourant = OngletNotes;
  ListeRessourceCourante = 4;
  ActiverListeGroupes(&hote, 1);
  ASSERT_TRUE(SelecteurPeriodeAffiche);
  ASSERT_NE(FicheAffichagePeriode, nullptr);
  EXPECT_EQ(FicheAffichagePeriode->PanelPeriode->parentWidget(), FicheListeGroupes->PanelPeriode);
  EXPECT_FALSE(FicheAffichagePeriode->Restreinte());

  RafraichirListeGroupes();
  ASSERT_EQ(TableTriGroupes.size(), 2u);
  // CommandeListe returns the callable registered under that name, and the second pair of
  // parentheses runs it.
  ZoneListeRessource(4)->CommandeListe("CmdToutSelectionner")();
  EXPECT_EQ(FicheListeGroupes->ListeGroupes->NombreLignesSelectionnees(), 2u);
  // Neither is used: both go after the question.
  Interaction.ReponseParDefaut = mrYes;
  ZoneListeRessource(4)->CommandeListe("CmdSupprimerSelection")();
  EXPECT_EQ(NombreGroupes(), avant - 2);

  ASSERT_TRUE(ZoneListeRessource(4));
  LargeurClient = 1000;
  HauteurUtile = 600;
  LargeurZoneDroite = 400;
  ZoneListeRessource(4)->Retailler();
  // The title spans the client width less 5 on each side: 1000 - 10 = 990. The right zone's 400 is
  // not taken off.
  EXPECT_EQ(FicheListeGroupes->PanelTitreGroupes->geometry(), QRect(5, 5, 990, 20));

  DesactiverListeGroupes();
  EXPECT_FALSE(SelecteurPeriodeAffiche);
  ListeRessourceCourante = 0;
}

// Each field that opens gets the next keys; Escape stops the walk.
void Saisir(const QStringList& Touches, int& Etape) {
  // A timer is needed because the edit calls return only when the walk is over: the keys must come
  // from the event loop running meanwhile. Touches and Etape are captured by reference, so the
  // caller keeps both alive until the last text is typed.
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  auto dernier = std::make_shared<QPointer<TChampsSaisieSimple>>();
  QObject::connect(minuterie, &QTimer::timeout, [&Touches, &Etape, minuterie, dernier] {
    // Skips ticks with no visible field and those where the field already served is still open.
    // The QPointer turns null when its field is destroyed, so a new field at the same address is
    // not taken for the old one.
    if (ChampSimpleEnCours.isNull() || ChampSimpleEnCours == *dernier || !ChampSimpleEnCours->isVisible()) return;
    *dernier = ChampSimpleEnCours;
    const QString t = Touches[Etape];
    if (t == "<Echap>") {
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
    } else {
      ChampSimpleEnCours->selectAll();
      TaperAzerty(ChampSimpleEnCours, t);
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    }
    // Stopping at the last text keeps Touches[Etape] within range; deleteLater is used because the
    // timer's own signal is still being handled.
    if (++Etape == Touches.size()) {
      minuterie->stop();
      minuterie->deleteLater();
    }
  });
  minuterie->start();
}

TEST_F(ListeGroupes, CreationPuisRenommageRefuseDansLaListe) {
  Groupe("Latin");
  LargeurClient = 800;
  HauteurUtile = 500;
  LargeurMaxColonnes = 700;
  LargeurDefilement = 16;
  TVekPanel hote;
  Ouvrir(hote);
  TVekStringList* l = FicheListeGroupes->ListeGroupes->Liste();

  const QStringList creation = {"Option"};
  int etape = 0;
  Saisir(creation, etape);
  // Column 0, row 1: the creation row, just under the titles.
  l->SaisirLigneCreation({0, 1});
  ASSERT_EQ(etape, 1);
  ASSERT_EQ(TableTriGroupes.size(), 2u);
  EXPECT_EQ(TableTriGroupes[1].Cle2, "Option");
  EXPECT_EQ(l->NombreLignesSelectionnees(), 1u);
  EXPECT_EQ(l->LigneSelectionnee(1), 2u);
  ASSERT_EQ(DescripteursListesRessources[4].Selection.Nombre, 1u);
  EXPECT_EQ(DescripteursListesRessources[4].Selection[1], TableTriGroupes[1].Numero);

  // A taken name keeps the cell in edit; Escape ends it with the name unchanged.
  const QStringList renommage = {"latin", "<Echap>"};
  etape = 0;
  Saisir(renommage, etape);
  // With two fixed rows this is grid row 3, the second group, "Option". Typing "latin" there
  // collides with the other group.
  l->ModifierLigne({0, l->FixedRows() + 1});
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Ce nom est déjà dans la liste !")});
  AllerAEnregistrement(TableGroupes, TableTriGroupes[1].Numero);
  EXPECT_EQ(TableGroupes->Nom.EnQString(), "Option");
  DesactiverListeGroupes();
  ListeRessourceCourante = 0;
}

// A group name typed is kept without the blanks around it; a name of blanks is refused with its
// own message, not as a duplicate, and the cell is edited again.
TEST_F(ListeGroupes, UnNomDeBlancsEstRefuseEtLesBlancsAutourOtes) {
  TVekPanel hote;
  Ouvrir(hote);
  // The blank name is refused and the field opens again for the second text, so two steps give one
  // message and one group.
  const QStringList creation = {"   ", QString::fromUtf8("  Théâtre 6e  ")};
  int etape = 0;
  Saisir(creation, etape);
  FicheListeGroupes->ListeGroupes->Liste()->SaisirLigneCreation({0, 1});
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Le nom ne peut pas être vide !")});
  ASSERT_EQ(TableTriGroupes.size(), 1u);
  AllerAEnregistrement(TableGroupes, TableTriGroupes[0].Numero);
  EXPECT_EQ(TableGroupes->Nom.EnQString(), QString::fromUtf8("Théâtre 6e"));
  DesactiverListeGroupes();
  ListeRessourceCourante = 0;
}

// The list leaves the dispatcher with its form: nothing can reach the freed list any more.
TEST_F(ListeGroupes, LaListeQuitteLeRepartiteurAvecSaFiche) {
  Groupe("Latin");
  ASSERT_NE(ZoneListeRessource(4), nullptr);
  ASSERT_NE(DescripteursListesRessources[4].Liste, nullptr);
  // Deleted in the middle of the test on purpose; the pointer is nulled so that TearDown does not
  // free the form twice.
  delete FicheListeGroupes;
  FicheListeGroupes = nullptr;
  EXPECT_EQ(ZoneListeRessource(4), nullptr);
  EXPECT_EQ(DescripteursListesRessources[4].Liste, nullptr);
  TVekPanel hote;
  // With no list registered under 4, switching, refreshing, resizing and closing must all do
  // nothing, the command must report false, and the host must get no child.
  PermuterListeRessource(4, &hote, 0);
  RafraichirAffichage(true, 0);
  RetaillerListeRessource();
  EXPECT_FALSE(ExecuterCommandeListe("CmdToutSelectionner"));
  EXPECT_TRUE(hote.children().isEmpty());
  FermerListeRessource();
}

}  // namespace
