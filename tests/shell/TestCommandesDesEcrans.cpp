// Every command of the resource, grade and report-card screens, given once through real clicks
// and keys on a generated school: each one changes what it says on the highlighted record, and
// nothing else, or shows its refusal. One row per command: where it is, the gesture, what must
// change.

#include "ClavierAzerty.h"
#include "Cryptage.h"
#include "Demarrage.h"
#include "EcnAffBulletin.h"
#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeMatiere.h"
#include "EcnAffEleve.h"
#include "EcnAffInfosEleveIdent.h"
#include "EcnAffNote.h"
#include "EcnAffService.h"
#include "EcnAppreciationGenerique.h"
#include "EcnAffResultatSimulation.h"
#include "EcnAffResultatSimulationDefinition.h"
#include "EcnAffPeriode.h"
#include "EcnBulletin.h"
#include "EcnDevoir.h"
#include "EcnDonnees.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstProfesseur.h"
#include "EcnLstService.h"
#include "KalShell.h"
#include "EcnMenus.h"
#include "EcnAppreciationGenerique.h"
#include "EcnParamAppreciation.h"
#include "EcnModelesBulletins.h"
#include "EcnMotDePasse.h"
#include "EcnOnglets.h"
#include "EcnPersoBulletin.h"
#include "EcnPrincipal.h"
#include "EcnSelection.h"
#include "EcnSousService.h"
#include "FicheSaisies.h"
#include "GenerateurEcole.h"
#include "Interaction.h"
#include "InteractionScriptee.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalAppreciationGenerique.h"
#include "KalFamilleGenerique.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationGroupeEleve.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "KalSousMatiere.h"
#include "KalTables.h"
#include "KalAffNote.h"
#include "KalAffService.h"
#include "KalCoefficientGeneral.h"
#include "ParamRegistre.h"
#include "Saisies.h"
#include "TableInd.h"
#include "VekMessage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <deque>
#include <iostream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The rows whose fault is known and not yet mended: written as the command must behave, left
// out and named in the output until the mend is in (ESKOLAN_LIGNES_EN_ATTENTE=1 runs them).
const std::set<std::string> LignesEnAttente = {};

void Attendre(int Millisecondes) {
  QEventLoop boucle;
  QTimer::singleShot(Millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// ---- What a command changed ----

// Every live record of a table, by record number.
using Empreinte = std::map<uint32_t, QByteArray>;

// The cached figures of an assignment (its average and spread, worked out again whenever its
// grades are shown) are left out: only what a command stores counts.
Empreinte Prendre(void* Table) {
  Empreinte e;
  if (Table == nullptr) return e;
  const int32_t taille = TailleEnregistrementTable(Table);
  for (uint32_t n = 1; n <= NumeroMaximalTable(Table); ++n) {
    const void* r = EnregistrementStocke(Table, n);
    if (r == nullptr) continue;
    QByteArray octets(static_cast<const char*>(r), taille);
    if (Table == TableDevoirs)
      octets.replace(static_cast<qsizetype>(offsetof(TypeDevoir, Moyenne)), 3 * sizeof(int16_t), QByteArray(3 * sizeof(int16_t), 0));
    e[n] = octets;
  }
  return e;
}

struct Ecart {
  std::set<uint32_t> Ajoutes, Supprimes, Modifies;
  bool Vide() const { return Ajoutes.empty() && Supprimes.empty() && Modifies.empty(); }
};

Ecart Comparer(const Empreinte& Avant, const Empreinte& Apres) {
  Ecart e;
  for (const auto& [n, octets] : Avant) {
    const auto i = Apres.find(n);
    if (i == Apres.end()) e.Supprimes.insert(n);
    else if (i->second != octets) e.Modifies.insert(n);
  }
  for (const auto& [n, octets] : Apres)
    if (!Avant.contains(n)) e.Ajoutes.insert(n);
  return e;
}

std::string Messages(const struct Marche& M);
std::string Decrire(const Ecart& E) {
  std::string s;
  const auto liste = [&s](const char* Titre, const std::set<uint32_t>& Ens) {
    if (Ens.empty()) return;
    s += std::string(" ") + Titre;
    for (uint32_t n : Ens) s += " " + std::to_string(n);
  };
  liste("ajoutés", E.Ajoutes);
  liste("supprimés", E.Supprimes);
  liste("modifiés", E.Modifies);
  return s;
}

// The tables a command of these screens may write.
struct TableSuivie {
  const char* Nom;
  void* (*Tampon)();
};
const TableSuivie TablesSuivies[] = {
    {"matières", [] { return static_cast<void*>(TableMatieres); }},
    {"sous-matières", [] { return static_cast<void*>(TableSousMatieres); }},
    {"professeurs", [] { return static_cast<void*>(TableProfesseurs); }},
    {"classes", [] { return static_cast<void*>(TableClasses); }},
    {"groupes", [] { return static_cast<void*>(TableGroupes); }},
    {"élèves", [] { return static_cast<void*>(TableEleves); }},
    {"classes des élèves", [] { return static_cast<void*>(TableRelationsClasseEleve); }},
    {"groupes des élèves", [] { return static_cast<void*>(TableRelationsGroupeEleve); }},
    {"services", [] { return static_cast<void*>(TableServices); }},
    {"devoirs", [] { return static_cast<void*>(TableDevoirs); }},
    {"appréciations", [] { return static_cast<void*>(TableAppreciations); }},
    {"simulations", [] { return static_cast<void*>(TableSimulations); }},
    {"notes", [] { return static_cast<void*>(TableNotesDEleve); }},
    {"coefficients généraux", [] { return static_cast<void*>(TableCoefficientsGeneraux); }},
    {"classes des simulations", [] { return static_cast<void*>(TableRelationsClasseSimulation); }},
    {"maquettes", [] { return static_cast<void*>(TableBulletins); }},
    {"catégories d'appréciations", [] { return static_cast<void*>(TableFamillesGeneriques); }},
    {"appréciations de la bibliothèque", [] { return static_cast<void*>(TableAppreciationsGeneriques); }},
};

// ---- The walk ----

// The state of one command's run: the answers to what opens, and what changed.
struct Marche {
  InteractionScriptee* Interaction = nullptr;
  // The texts typed in the in-place fields as they open, each followed by Entrée; an empty text
  // is Entrée alone; once they are used up, a field is left by Escape.
  std::deque<QString> Frappes;
  // The field's text is selected (Ctrl+A) before the typing, which replaces it.
  bool Remplacer = false;
  // The pick list, each time it shows (none: closed by its cancel button).
  std::function<void(TFicheSelection*, int Fois)> Choix;
  // Any other dialog, each time it shows (none: rejected).
  std::function<void(QDialog*)> Dialogue;
  int ChoixVus = 0, DialoguesVus = 0, ChampsVus = 0;
  // The element picked in the pick list.
  uint32_t Choisi = 0;
  // The record the command is given on (the highlighted one), as the gesture found it.
  uint32_t Cible = 0;
  // A value the row keeps from its gesture for its check.
  uint32_t Verifie = 0;
  std::map<std::string, Empreinte> Avant;
  std::map<std::string, Ecart> Ecarts;

  const Ecart& Changes(const char* Table) const {
    static const Ecart vide;
    const auto i = Ecarts.find(Table);
    return i == Ecarts.end() ? vide : i->second;
  }
};

// The running in-place field, of whichever kind, or null.
QWidget* ChampEnCours() {
  if (ChampSaisieNote != nullptr && ChampSaisieNote->isVisible()) return ChampSaisieNote;
  if (ChampSimpleEnCours != nullptr && ChampSimpleEnCours->isVisible()) return ChampSimpleEnCours;
  if (TexteEnCours != nullptr && TexteEnCours->isVisible()) return TexteEnCours;
  return nullptr;
}

// A click on a grid row (the grid's own row number).
void CliquerLigne(TVekStringList* L, int32_t Ligne, int32_t X = 10) {
  L->SetTopRow(std::max(L->FixedRows(), std::min(Ligne, L->RowCount() - 1)));
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, QPoint(X, L->CellRect(0, Ligne).top() + 5));
}
void DoubleCliquerLigne(TVekStringList* L, int32_t Ligne, int32_t X = 10) {
  const QPoint p(X, L->CellRect(0, Ligne).top() + 5);
  QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(L->viewport(), Qt::LeftButton, {}, p);
}
// The creation row (the last fixed row).
void CliquerCreation(TVekStringList* L) { CliquerLigne(L, L->FixedRows() - 1); }

// The grid row of a record in a resource list, 0 when not listed.
int32_t LigneGrille(const TFicheListeRessource* F, uint32_t Enregistrement) {
  const int32_t ligne = F->LigneEnregistrement(Enregistrement);
  return ligne > 0 ? ligne + F->Liste->Liste()->FixedRows() - 1 : 0;
}
// A click on the record's row of a resource list.
void Surligner(TFicheListeRessource* F, uint32_t Enregistrement) {
  const int32_t ligne = LigneGrille(F, Enregistrement);
  ASSERT_GT(ligne, 0) << "enregistrement " << Enregistrement << " absent de la liste";
  CliquerLigne(F->Liste->Liste(), ligne);
}

// A click on the group's row of the group list.
int32_t LigneGroupe(uint32_t Groupe) {
  for (std::size_t i = 0; i < TableTriGroupes.size(); ++i)
    if (TableTriGroupes[i].Numero == Groupe) return FicheListeGroupes->ListeGroupes->Liste()->FixedRows() + static_cast<int32_t>(i);
  return 0;
}
void SurlignerGroupe(uint32_t Groupe) {
  const int32_t ligne = LigneGroupe(Groupe);
  ASSERT_GT(ligne, 0) << "groupe " << Groupe << " absent de la liste";
  CliquerLigne(FicheListeGroupes->ListeGroupes->Liste(), ligne);
}

template <class T, class F>
uint32_t EnregistrementNomme(T* Table, F Champ, const QString& Nom) {
  for (uint32_t n = 1; n <= NumeroMaximalTable(Table); ++n) {
    if (EnregistrementStocke(Table, n) == nullptr) continue;
    AllerAEnregistrement(Table, n);
    if (((*Table).*Champ).EnQString() == Nom) return n;
  }
  return 0;
}

// A menu command, as from the menu, then the idle pass.
void Menu(const char* Element) {
  FicheMenus->GererInactivite();
  QAction* a = FicheMenus->Element(Element);
  ASSERT_NE(a, nullptr) << Element;
  ASSERT_TRUE(a->isEnabled()) << Element;
  a->trigger();
  Attendre(10);
  FicheMenus->GererInactivite();
}

// The tab of the RESSOURCES area, by a click on it.
void OngletDonnees(int Page) {
  ASSERT_NE(FicheDonnees, nullptr);
  QTabBar* onglets = FicheDonnees->OngletDonnees->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(Page).center());
  ASSERT_EQ(FicheDonnees->OngletDonnees->currentIndex(), Page);
}

// A combo box's item chosen with the keyboard: the box has the focus, Down or Up until it shows.
void ChoisirAuClavier(QComboBox* Boite, const QString& Texte) {
  Boite->setFocus(Qt::OtherFocusReason);
  const int cible = Boite->findText(Texte);
  ASSERT_GE(cible, 0) << Texte.toStdString();
  for (int i = 0; i < Boite->count() && Boite->currentIndex() != cible; ++i)
    QTest::keyClick(Boite, Boite->currentIndex() < cible ? Qt::Key_Down : Qt::Key_Up);
  ASSERT_EQ(Boite->currentIndex(), cible);
}

// The pick list's row of an element (or a heading) of that record, 0 when not listed.
int32_t LigneChoix(bool Element, uint32_t Numero) {
  for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
    if (FicheSelection->AllerALigne(r) && (TableSelection->EstElement != 0) == Element &&
        static_cast<uint32_t>(TableSelection->Numero) == Numero)
      return r;
  return 0;
}
// A click on a pick-list row (from 1).
void CliquerChoix(int32_t Ligne) {
  TVekStringList* l = FicheSelection->ListeSelection;
  const int32_t r = Ligne - 1 + l->FixedRows();
  l->SetTopRow(std::max(l->FixedRows(), r - 2));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->CellRect(0, r).center());
}
// The rows the pick list offers to be picked.
int32_t ElementsOfferts() {
  int32_t n = 0;
  for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
    if (FicheSelection->AllerALigne(r) && TableSelection->EstElement != 0) ++n;
  return n;
}

// Calls its action with each window that shows, while it lives.
class AuxOuvertures : public QObject {
 public:
  explicit AuxOuvertures(std::function<void(QWidget*)> Action) : FAction(std::move(Action)) {
    qApp->installEventFilter(this);
  }
  ~AuxOuvertures() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* Objet, QEvent* e) override {
    if (e->type() == QEvent::Show && Objet->isWidgetType() && static_cast<QWidget*>(Objet)->isWindow())
      FAction(static_cast<QWidget*>(Objet));
    return false;
  }

 private:
  std::function<void(QWidget*)> FAction;
};

// One command.
struct Commande {
  const char* Nom;
  std::vector<const char*> Touchees;  // the tables it may change
  std::function<void(Marche&)> Faire;
  std::function<void(Marche&)> Verifier;
};

// Runs each command with its driver: the fields typed, the pick list and the dialogs answered
// as they show; then checks what it changed and that no other table moved.
void Parcourir(const std::vector<Commande>& Commandes, InteractionScriptee& Interaction) {
  for (const Commande& c : Commandes) {
    SCOPED_TRACE(c.Nom);
    // A row whose mend is not in is left out and named, unless asked for.
    if (LignesEnAttente.contains(c.Nom) && qEnvironmentVariableIsEmpty("ESKOLAN_LIGNES_EN_ATTENTE")) {
      std::cout << "[ EN ATTENTE ] " << c.Nom << std::endl;
      continue;
    }
    Marche m;
    m.Interaction = &Interaction;
    Interaction.Messages.clear();
    Interaction.Reponses.clear();
    Interaction.ReponseParDefaut = mrOk;
    for (const TableSuivie& t : TablesSuivies) m.Avant[t.Nom] = Prendre(t.Tampon());
    // The fields, as they open in their own loop.
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
      QWidget* champ = ChampEnCours();
      if (champ == nullptr || champ->property("Vu").toBool()) return;
      champ->setProperty("Vu", true);
      ++m.ChampsVus;
      if (m.Frappes.empty()) {
        QTest::keyClick(champ, Qt::Key_Escape);
      } else {
        const QString t = m.Frappes.front();
        m.Frappes.pop_front();
        // Replacing with nothing: the whole text selected, then erased.
        if (m.Remplacer) QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        if (!t.isEmpty())
          TaperAzerty(champ, t);
        else if (m.Remplacer)
          QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClick(champ, Qt::Key_Return);
      }
    });
    // The pick list and the dialogs, each time one shows.
    const AuxOuvertures ouvertures([&m](QWidget* Fenetre) {
      if (auto* f = dynamic_cast<TFicheSelection*>(Fenetre)) {
        const int fois = ++m.ChoixVus;
        QTimer::singleShot(0, f, [&m, f, fois] {
          if (!f->isVisible()) return;
          if (m.Choix) {
            m.Choix(f, fois);
          } else {
            QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
          }
        });
      } else if (auto* d = qobject_cast<QDialog*>(Fenetre)) {
        ++m.DialoguesVus;
        QTimer::singleShot(0, d, [&m, d] {
          if (!d->isVisible()) return;
          if (m.Dialogue) {
            m.Dialogue(d);
          } else {
            d->reject();
          }
        });
      }
    });
    // Whatever goes wrong, nothing stays open.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      ADD_FAILURE() << "la commande n'a pas rendu la main : "
                    << (modal != nullptr ? modal->metaObject()->className() : "aucune fenêtre") << ", champ "
                    << (ChampEnCours() != nullptr ? ChampEnCours()->metaObject()->className() : "aucun") << Messages(m);
      AnnulerEditionEnCoursSaisie();
      if (FicheSelection != nullptr && FicheSelection->isVisible()) FicheSelection->reject();
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    pilote.start(5);
    garde.start(10000);
    const ::testing::TestResult* resultat = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsAvant = resultat->total_part_count();
    c.Faire(m);
    Attendre(20);
    pilote.stop();
    garde.stop();
    FicheMenus->GererInactivite();
    for (const TableSuivie& t : TablesSuivies) m.Ecarts[t.Nom] = Comparer(m.Avant[t.Nom], Prendre(t.Tampon()));
    bool interrompue = false;
    for (int i = partsAvant; i < resultat->total_part_count(); ++i)
      interrompue = interrompue || resultat->GetTestPartResult(i).fatally_failed();
    if (!interrompue) c.Verifier(m);
    for (const TableSuivie& t : TablesSuivies) {
      bool permise = false;
      for (const char* n : c.Touchees) permise = permise || std::string(n) == t.Nom;
      if (!permise) {
        std::string octets;
        if (!m.Ecarts[t.Nom].Modifies.empty()) {
          const uint32_t n = *m.Ecarts[t.Nom].Modifies.begin();
          const QByteArray a = m.Avant[t.Nom][n], b = Prendre(t.Tampon())[n];
          for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) octets += " @" + std::to_string(i) + ":" + std::to_string(uint8_t(a[i])) + ">" + std::to_string(uint8_t(b[i]));
        }
        EXPECT_TRUE(m.Ecarts[t.Nom].Vide()) << t.Nom << " :" << Decrire(m.Ecarts[t.Nom]) << octets;
      }
    }
    EXPECT_EQ(ChampEnCours(), nullptr);
  }
}

// The message texts noted, joined for a failure's report.
std::string Messages(const Marche& M) {
  std::string s;
  for (const QString& t : M.Interaction->Messages) s += "\n« " + t.toStdString() + " »";
  return s;
}

// ---- The school and the program ----

// Answers the entry dialogs of the start: the head, or the teacher with his password.
struct Entree {
  bool Enseignant = false;
  QString Nom, MotDePasse;
};
QTimer* Repondre(const Entree& E) {
  auto* minuterie = new QTimer;
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [E] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* f = dynamic_cast<TFicheMotDePasse*>(modal)) {
      if (f->TypeDialogue == 1) {
        (E.Enseignant ? f->RadioEnseignant : f->RadioChef)->click();
        f->BtnOkClick();
      } else if (f->TypeDialogue == 2 && E.Enseignant) {
        f->UserName->setText(E.Nom);
        f->Password->setText(E.MotDePasse);
        f->BtnOkClick();
      } else {
        f->BtnCancel->click();
      }
    } else if (auto* m = dynamic_cast<TVekMessageForm*>(modal)) {
      QTest::keyClick(m, Qt::Key_Escape);
    } else if (auto* d = dynamic_cast<QDialog*>(modal)) {
      d->reject();
    }
  });
  minuterie->start();
  return minuterie;
}

// What the generated school holds that the rows use.
struct Ecole {
  uint32_t SansClasse = 0;    // a student of no class, who has no grade
  QString Enseignant;         // the teacher with a password, and his classes
  std::set<uint32_t> ClassesEnseignant;
};

// The generated school, written once for the whole suite; each walk starts on its own copy.
class CommandesDesEcrans : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dossier = new QTemporaryDir;
    ASSERT_TRUE(Dossier->isValid());
    ParametresEcole parametres;
    parametres.NombreEleves = 100;
    parametres.AvecBulletins = true;
    const EcoleGeneree ecole = GenererEcole(parametres);
    // A student who came without a class.
    ViderEleve(*TableEleves);
    TableEleves->Nom = "Arrivant";
    TableEleves->Prenoms = "Lou";
    ASSERT_TRUE(AjouterEleve(0u));
    Donnees.SansClasse = NumeroEnregistrement(TableEleves);
    // The teacher of the first class's first service, with a password.
    AllerAEnregistrement(TableServices, ecole.Classes.front().Services.front());
    const uint32_t prof = TableServices->Professeur;
    PremierEnregistrement(TableServices, 0);
    for (; StatutTable > 0; EnregistrementSuivant(TableServices, 0))
      if (TableServices->Professeur == prof && TableServices->Classe != 0)
        Donnees.ClassesEnseignant.insert(TableServices->Classe);
    // Every teacher in the extraction, as after "Extraire" (the pick lists of teachers show the
    // extracted ones).
    for (uint32_t n = 2; n <= NumeroMaximalTable(TableProfesseurs); ++n) {
      if (EnregistrementStocke(TableProfesseurs, n) == nullptr) continue;
      AllerAEnregistrement(TableProfesseurs, n);
      TableProfesseurs->Extrait = 1;
      ModifierEnregistrement(TableProfesseurs);
    }
    AllerAEnregistrement(TableProfesseurs, prof);
    Donnees.Enseignant = TableProfesseurs->Nom.EnQString();
    CoderMotDePasse("SECRET", TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    ASSERT_TRUE(EcrireBase(Dossier->filePath(QStringLiteral("Ecole.kal")), false));
    LibererBase();
    FichierKAL.FixerCharge(false);
  }
  static void TearDownTestSuite() {
    delete Dossier;
    Dossier = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(execution.isValid() && programme.isValid());
    execution.setAutoRemove(false);  // the instance lock is held until the process ends
    qputenv("XDG_RUNTIME_DIR", execution.path().toUtf8());
    FixerRepertoireProgramme(programme.path());
    Chemin = programme.filePath(QStringLiteral("Ecole.kal"));
    ASSERT_TRUE(QFile::copy(Dossier->filePath(QStringLiteral("Ecole.kal")), Chemin));
    impressionAvant = InterfaceImpression();
  }
  void TearDown() override {
    if (EcranPrincipal != nullptr) {
      interaction.ReponseParDefaut = mrNo;
      EcranPrincipal->close();
      FixerInteraction(nullptr);
      Terminer();
    }
    LibererRegistre();
    EntreeEnseignant = false;
    EntreeEnseignantDemarrage = false;
    FixerInterfaceImpression(impressionAvant);
    QDir(execution.path()).removeRecursively();
  }
  void Lancer(const Entree& E) {
    std::unique_ptr<QTimer> minuterie(Repondre(E));
    ASSERT_TRUE(Demarrer({Chemin}));
    minuterie.reset();
    FixerInteraction(&interaction);
    ASSERT_TRUE(FichierKAL.Charge());
    EcranPrincipal->showNormal();
    EcranPrincipal->resize(1280, 1024);
    Attendre(20);
  }

  static inline QTemporaryDir* Dossier = nullptr;
  static inline Ecole Donnees;
  QTemporaryDir execution, programme;
  QString Chemin;
  InteractionScriptee interaction;
  TInterfaceImpression* impressionAvant = nullptr;
};

// ---- The rows ----

// The first class of the class list.
uint32_t PremiereClasse() { return FicheListeClasses->EnregistrementLigne(1); }
uint32_t ClasseDeLEleve(uint32_t Eleve) {
  AllerAEnregistrement(TableEleves, Eleve);
  return TableEleves->Annees[1].Classe;
}
// The students of a group.
std::set<uint32_t> ElevesDuGroupe(uint32_t Groupe) {
  std::set<uint32_t> s;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableRelationsGroupeEleve); ++n)
    if (const auto* r = static_cast<const TypeRelationGroupeEleve*>(EnregistrementStocke(TableRelationsGroupeEleve, n));
        r != nullptr && r->Groupe == Groupe)
      s.insert(r->Eleve);
  return s;
}


// The second class of the class list.
uint32_t DeuxiemeClasse() { return FicheListeClasses->EnregistrementLigne(2); }

// A value given from a pick list opened by a double-click on a cell of the highlighted row:
// the first offered element other than the record's value is picked and validated; that
// record, and no other of its table, then holds it.
struct ChoixDansCellule {
  TVekStringList* (*Liste)();
  int32_t (*Ligne)(uint32_t);  // the grid row of a record
  uint32_t (*Cible)();
  const char* Colonne;
  int Decalage;  // from the column's left edge
  uint32_t (*Valeur)(uint32_t);  // the record's value
};
void DonnerParCellule(Marche& M, const ChoixDansCellule& C) {
  M.Cible = C.Cible();
  const int32_t ligne = C.Ligne(M.Cible);
  ASSERT_GT(ligne, 0);
  TVekStringList* l = C.Liste();
  CliquerLigne(l, ligne);
  const uint32_t avant = C.Valeur(M.Cible);
  M.Choix = [&M, avant](TFicheSelection* f, int Fois) {
    // Shown again (the editing goes on to the next row): closed, which ends it.
    if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    // The element is noted as the row is found: counting the rows moves the list's table. The
    // row that stands for none (key 0) is no other value.
    const int32_t lignes = FicheSelection->NombreLignesSelection();
    int32_t r = 1;
    for (; r <= lignes; ++r)
      if (FicheSelection->AllerALigne(r) && TableSelection->Numero != 0 && TableSelection->Cle != 0 &&
          static_cast<uint32_t>(TableSelection->Numero) != avant) {
        M.Choisi = static_cast<uint32_t>(TableSelection->Numero);
        break;
      }
    EXPECT_LE(r, lignes) << "rien d'autre à choisir que " << avant;
    if (r > lignes) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
    CliquerChoix(r);
    QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
  };
  const int x = l->XColonneNommee(QString::fromLatin1(C.Colonne));
  ASSERT_GE(x, 0) << C.Colonne;
  DoubleCliquerLigne(l, ligne, x + C.Decalage);
}

// NOTES by class: the class, trimester 1 and the pick list's first service, by clicks.
// Without a class, the first of the list; with a teacher, one of his services.
void OuvrirNotes(uint32_t Classe = 0) {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesSaisieClasse"));
  ASSERT_NE(FicheAffichageNote, nullptr);
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, Classe != 0 ? Classe : PremiereClasse()));
  ASSERT_TRUE(SelecteurPeriodeAffiche);
  ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1")));
  TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
  ASSERT_GT(services->RowCount() - services->FixedRows(), 0) << "aucun service offert";
  for (int32_t r = services->FixedRows(); r < services->RowCount(); ++r) {
    CliquerLigne(services, r);
    ASSERT_NE(ServiceCourantSelection, 0u);
    AllerAEnregistrement(TableServices, ServiceCourantSelection);
    if (ProfesseurCourant == 0 || TableServices->Professeur == ProfesseurCourant) return;
  }
  FAIL() << "aucun service de l'enseignant offert";
}
// The grade grid's first cell: its student and assignment.
struct CelluleNote {
  uint32_t Eleve = 0, Devoir = 0;
};
CelluleNote PremiereCellule() {
  CelluleNote c;
  AllerAPosition(ContexteGrille->Colonnes, 1, 1);
  c.Devoir = ContexteGrille->Colonnes->Devoir;
  AllerAPosition(ContexteGrille->Lignes, 2, 1);
  AllerAPosition(TableEleves, 3, ContexteGrille->Lignes->RangEleve);
  c.Eleve = NumeroEnregistrement(TableEleves);
  return c;
}
// The stored grade of a student for an assignment, 0 when none.
uint32_t NoteDe(const CelluleNote& C) {
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableNotesDEleve); ++n)
    if (const auto* r = static_cast<const TypeNoteDEleve*>(EnregistrementStocke(TableNotesDEleve, n));
        r != nullptr && r->Eleve == C.Eleve && r->Devoir == C.Devoir)
      return n;
  return 0;
}
void OuvrirPremiereCellule() {
  TVekStringList* grille = FicheAffichageNote->ListeEleves->Liste();
  ASSERT_GT(grille->RowCount(), grille->FixedRows());
  ASSERT_GT(grille->ColCount(), grille->FixedCols());
  const QPoint cellule = grille->CellRect(grille->FixedCols(), grille->FixedRows()).center();
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, cellule);
  QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, cellule);
}

std::vector<Commande> CommandesDuChef(const Ecole& E) {
  static uint32_t musique = 0, francais = 0, professeur = 0, classe = 0;
  (void)E;
  return {
      {"Matières › Nouveau", {"matières", "sous-matières"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres"));
         m.Frappes = {QStringLiteral("Musique"), QString()};
         CliquerCreation(FicheListeMatieres->Liste->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("matières").Ajoutes.size(), 1u) << Messages(m);
         musique = *m.Changes("matières").Ajoutes.begin();
         AllerAEnregistrement(TableMatieres, musique);
         EXPECT_EQ(TableMatieres->Libelle.EnQString(), QStringLiteral("Musique"));
         EXPECT_EQ(TableMatieres->Code.EnQString(), QStringLiteral("MUSIQU"));
         EXPECT_TRUE(m.Changes("matières").Modifies.empty());
         EXPECT_GT(LigneGrille(FicheListeMatieres, musique), 0);
       }},
      {"Matières › Supprimer la sélection", {"matières", "sous-matières"},
       [](Marche& m) {
         ASSERT_NE(musique, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, musique));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("matières").Supprimes, std::set<uint32_t>{musique}) << Messages(m);
         EXPECT_TRUE(m.Changes("matières").Ajoutes.empty() && m.Changes("matières").Modifies.empty());
         EXPECT_EQ(LigneGrille(FicheListeMatieres, musique), 0);
       }},
      {"Matières › Equivalence", {"matières"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres"));
         ASSERT_NO_FATAL_FAILURE(DonnerParCellule(
             m, {[] { return FicheListeMatieres->Liste->Liste(); },
                 [](uint32_t n) { return LigneGrille(FicheListeMatieres, n); },
                 [] { return EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français")); },
                 "ColMatiereEquivalence", 60,
                 [](uint32_t n) {
                   AllerAEnregistrement(TableMatieres, n);
                   return TableMatieres->MetaMatiere;
                 }}));
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("matières").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableMatieres, m.Cible);
         EXPECT_NE(TableMatieres->MetaMatiere, 0u);
       }},
      {"Matières › sous-matière, Nouveau", {"sous-matières"},
       [](Marche& m) {
         francais = EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français"));
         ASSERT_NE(francais, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, francais));
         ASSERT_NE(FicheAffichageDonneeMatiere, nullptr);
         m.Frappes = {QStringLiteral("Projet")};
         CliquerCreation(FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("sous-matières").Ajoutes.size(), 1u) << Messages(m);
         AllerAEnregistrement(TableSousMatieres, *m.Changes("sous-matières").Ajoutes.begin());
         EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QStringLiteral("Projet"));
         AllerAEnregistrement(TableMatieres, francais);
         EXPECT_TRUE(TableSousMatieres->Matiere == francais || TableSousMatieres->Matiere == TableMatieres->Identifiant);
       }},
      {"Matières › sous-matière, Suppr", {"sous-matières"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeMatieres, francais));
         TVekStringList* l = FicheAffichageDonneeMatiere->ListeDonneeMatiere->Liste();
         int32_t ligne = 0;
         for (std::size_t i = 0; i < TableNomsSousMatieres.size(); ++i)
           if (TableNomsSousMatieres[i].Nom == QStringLiteral("Projet")) {
             ligne = l->FixedRows() + static_cast<int32_t>(i);
             m.Cible = TableNomsSousMatieres[i].Enregistrement;
           }
         ASSERT_GT(ligne, 0);
         CliquerLigne(l, ligne);
         ASSERT_GT(ligne, 0);
         m.Interaction->ReponseParDefaut = mrYes;
         QTest::keyClick(l, Qt::Key_Delete);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("sous-matières").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
       }},
      {"Professeurs › Nouveau", {"professeurs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesProfesseurs"));
         m.Frappes = {QStringLiteral("Nouvel"), QStringLiteral("Anne")};
         CliquerCreation(FicheListeProfesseurs->ListeProfesseurs->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("professeurs").Ajoutes.size(), 1u) << Messages(m);
         professeur = *m.Changes("professeurs").Ajoutes.begin();
         AllerAEnregistrement(TableProfesseurs, professeur);
         EXPECT_EQ(TableProfesseurs->Nom.EnQString(), QStringLiteral("Nouvel"));
         EXPECT_EQ(TableProfesseurs->Prenom.EnQString(), QStringLiteral("Anne"));
         EXPECT_TRUE(m.Changes("professeurs").Modifies.empty());
         // The new teacher is the only one selected.
         EXPECT_EQ(FicheListeProfesseurs->ListeProfesseurs->Liste()->NombreLignesSelectionnees(), 1u);
         ASSERT_EQ(OrdreSelectionProfesseurs.Nombre, 1u);
         EXPECT_EQ(OrdreSelectionProfesseurs[1], professeur);
       }},
      {"Professeurs › Supprimer la sélection", {"professeurs"},
       [](Marche& m) {
         // The new teacher is the highlighted one.
         ASSERT_NE(professeur, 0u);
         ASSERT_EQ(OrdreSelectionProfesseurs.Nombre, 1u);
         ASSERT_EQ(OrdreSelectionProfesseurs[1], professeur);
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("professeurs").Supprimes, std::set<uint32_t>{professeur}) << Messages(m);
         EXPECT_TRUE(m.Changes("professeurs").Modifies.empty());
       }},
      {"Classes › Nouvelle", {"classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         m.Frappes = {QStringLiteral("ZA")};
         CliquerCreation(FicheListeClasses->Liste->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("classes").Ajoutes.size(), 1u) << Messages(m);
         classe = *m.Changes("classes").Ajoutes.begin();
         AllerAEnregistrement(TableClasses, classe);
         EXPECT_EQ(TableClasses->Nom.EnQString(), QStringLiteral("ZA"));
         EXPECT_TRUE(m.Changes("classes").Modifies.empty());
         EXPECT_GT(LigneGrille(FicheListeClasses, classe), 0);
       }},
      {"Classes › Supprimer la sélection", {"classes"},
       [](Marche& m) {
         ASSERT_NE(classe, 0u);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, classe));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         const Ecart& c = m.Changes("classes");
         EXPECT_EQ(c.Supprimes, std::set<uint32_t>{classe}) << Decrire(c) << Messages(m);
         EXPECT_TRUE(c.Ajoutes.empty() && c.Modifies.empty()) << Decrire(c);
         EXPECT_EQ(LigneGrille(FicheListeClasses, classe), 0);
       }},
      {"Classes › Niveau", {"classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(DonnerParCellule(
             m, {[] { return FicheListeClasses->Liste->Liste(); },
                 [](uint32_t n) { return LigneGrille(FicheListeClasses, n); }, DeuxiemeClasse, "ColClasseNiveau", 10,
                 [](uint32_t n) {
                   AllerAEnregistrement(TableClasses, n);
                   return TableClasses->Niveau;
                 }}));
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("classes").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableClasses, m.Cible);
         EXPECT_EQ(TableClasses->Niveau, m.Choisi);
       }},
      {"Classes › Professeur principal", {"classes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(DonnerParCellule(
             m, {[] { return FicheListeClasses->Liste->Liste(); },
                 [](uint32_t n) { return LigneGrille(FicheListeClasses, n); }, DeuxiemeClasse, "ColClasseProfPrincipal",
                 10,
                 [](uint32_t n) {
                   AllerAEnregistrement(TableClasses, n);
                   return TableClasses->ProfesseurPrincipal;
                 }}));
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(m.Changes("classes").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableClasses, m.Cible);
         EXPECT_EQ(TableClasses->ProfesseurPrincipal, m.Choisi);
       }},
      {"Classes › Supprimer la sélection, classe utilisée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("Cette classe étant utilisée, elle ne peut être supprimée !")});
         EXPECT_GT(LigneGrille(FicheListeClasses, PremiereClasse()), 0);
       }},
      {"Classes › élèves de la classe, Ajouter", {"élèves", "classes des élèves"},
       [E](Marche& m) {
         m.Choisi = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Choisi));
         ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
         ASSERT_NE(FicheAffichageEleve, nullptr);
         m.Cible = E.SansClasse;
         // The student of no class picked and validated; "Fermer" when the list comes back.
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           EXPECT_GT(ElementsOfferts(), 0) << "liste vide";
           const int32_t r = LigneChoix(true, m.Cible);
           EXPECT_GT(r, 0) << "l'élève sans classe n'est pas offert";
           if (r == 0) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         DoubleCliquerLigne(FicheAffichageEleve->ListeEleve->Liste(), FicheAffichageEleve->ListeEleve->Liste()->FixedRows() - 1);
       },
       [](Marche& m) {
         EXPECT_GE(m.ChoixVus, 1);
         EXPECT_EQ(ClasseDeLEleve(m.Cible), m.Choisi) << Messages(m);
         EXPECT_EQ(m.Changes("élèves").Modifies, std::set<uint32_t>{m.Cible});
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Groupes › Nouveau", {"groupes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesGroupesListe"));
         m.Frappes = {QStringLiteral("Chorale")};
         CliquerCreation(FicheListeGroupes->ListeGroupes->Liste());
       },
       [](Marche& m) {
         ASSERT_EQ(m.Changes("groupes").Ajoutes.size(), 1u) << Messages(m);
         m.Cible = *m.Changes("groupes").Ajoutes.begin();
         AllerAEnregistrement(TableGroupes, m.Cible);
         EXPECT_EQ(TableGroupes->Nom.EnQString(), QStringLiteral("Chorale"));
         EXPECT_TRUE(m.Changes("groupes").Modifies.empty());
         TVekStringList* l = FicheListeGroupes->ListeGroupes->Liste();
         ASSERT_EQ(l->NombreLignesSelectionnees(), 1u);
         EXPECT_EQ(static_cast<int32_t>(l->Selection()[1]) + l->FixedRows() - 1, LigneGroupe(m.Cible));
       }},
      {"Groupes › Supprimer la sélection", {"groupes"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("Chorale"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(m.Cible));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelection"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("groupes").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_TRUE(m.Changes("groupes").Modifies.empty());
         EXPECT_EQ(LigneGroupe(m.Cible), 0);
       }},
      {"Groupes › élèves du groupe, Ajouter", {"groupes des élèves", "groupes", "services"},
       [](Marche& m) {
         const uint32_t groupe = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         ASSERT_NE(groupe, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerGroupe(groupe));
         ASSERT_NE(FicheAffichageDonneeGroupe, nullptr);
         QTest::mouseClick(FicheAffichageDonneeGroupe->BtnAfficherListe, Qt::LeftButton);
         ASSERT_NE(FicheAffichageEleve, nullptr);
         m.Choix = [&m](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           // A class heading opened by a click, its first student picked.
           for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r) {
             if (!FicheSelection->AllerALigne(r) || TableSelection->EstElement != 0) continue;
             const uint32_t classe = static_cast<uint32_t>(TableSelection->Numero);
             CliquerChoix(r);
             const int32_t e = LigneChoix(false, classe) + 1;
             if (!FicheSelection->AllerALigne(e) || TableSelection->EstElement == 0) continue;
             m.Cible = static_cast<uint32_t>(TableSelection->Numero);
             CliquerChoix(e);
             return QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
           }
           ADD_FAILURE() << "aucun élève offert";
           QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
         };
         TVekStringList* l = FicheAffichageEleve->ListeEleve->Liste();
         DoubleCliquerLigne(l, l->FixedRows() - 1);
       },
       [](Marche& m) {
         ASSERT_NE(m.Cible, 0u) << "aucun élève choisi";
         const uint32_t groupe = EnregistrementNomme(TableGroupes, &TypeGroupe::Nom, QStringLiteral("ESP1"));
         EXPECT_TRUE(ElevesDuGroupe(groupe).contains(m.Cible));
         EXPECT_EQ(m.Changes("groupes des élèves").Ajoutes.size(), 1u);
         EXPECT_TRUE(m.Changes("groupes des élèves").Supprimes.empty());
       }},
      {"Elèves › fiche, classe d'un élève noté", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesFiche"));
         ASSERT_NE(FicheAffichageInfosEleveIdent, nullptr);
         // A student who has grades.
         PremierEnregistrement(TableNotesDEleve, 0);
         ASSERT_GT(StatutTable, 0);
         m.Cible = TableNotesDEleve->Eleve;
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, m.Cible));
         QComboBox* b = FicheAffichageInfosEleveIdent->CBClasseAC;
         // One key to the next class: the box must come back to his own.
         b->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(b, b->currentIndex() + 1 < b->count() ? Qt::Key_Down : Qt::Key_Up);
         Attendre(50);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8("Cet élève ne peut changer de classe car il a déjà des notes.")});
         AllerAEnregistrement(TableEleves, m.Cible);
         EXPECT_EQ(FicheAffichageInfosEleveIdent->CBClasseAC->currentText(),
                   [] {
                     AllerAEnregistrement(TableClasses, TableEleves->Annees[1].Classe);
                     return TableClasses->Nom.EnQString();
                   }());
       }},
      {"Services › Nouveau", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServicesParClasses"));
         ASSERT_NE(FicheAffichageService, nullptr);
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         const uint32_t francais = EnregistrementNomme(TableMatieres, &TypeMatiere::Libelle, QString::fromUtf8("Français"));
         ASSERT_NE(francais, 0u);
         // The teachers who already teach it there.
         std::set<uint32_t> deja;
         for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
           if (const auto* r = static_cast<const TypeService*>(EnregistrementStocke(TableServices, n));
               r != nullptr && r->Classe == m.Cible && r->Matiere == francais && r->EstService == 1)
             deja.insert(r->Professeur);
         // The subject, then a teacher who does not teach it there.
         m.Choix = [&m, francais, deja](TFicheSelection* f, int Fois) {
           int32_t r = 0;
           if (Fois == 1) {
             for (int32_t i = 1; i <= FicheSelection->NombreLignesSelection() && r == 0; ++i)
               if (FicheSelection->AllerALigne(i) && static_cast<uint32_t>(TableSelection->Numero) == francais) r = i;
           } else if (Fois == 2) {
             for (int32_t i = 1; i <= FicheSelection->NombreLignesSelection() && r == 0; ++i)
               if (FicheSelection->AllerALigne(i) && TableSelection->Selectionnable != 0 && TableSelection->Numero != 0 &&
                   !deja.contains(static_cast<uint32_t>(TableSelection->Numero)))
                 r = i;
             if (r > 0 && FicheSelection->AllerALigne(r)) m.Choisi = static_cast<uint32_t>(TableSelection->Numero);
           }
           EXPECT_TRUE(Fois > 2 || r > 0) << "pick list " << Fois << " sans la ligne attendue";
           if (r == 0) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         m.Interaction->ReponseParDefaut = mrYes;
         CliquerCreation(FicheAffichageService->ListeService->Liste());
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 2);
         const Ecart& e = m.Changes("services");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty()) << Decrire(e);
         AllerAEnregistrement(TableServices, *e.Ajoutes.begin());
         EXPECT_EQ(TableServices->Classe, m.Cible);
         EXPECT_EQ(TableServices->Professeur, m.Choisi);
         EXPECT_EQ(TableServices->EstService, 1);
         m.Choisi = *e.Ajoutes.begin();
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Services › Supprimer les services sélectionnés", {"services"},
       [](Marche& m) {
         // The new service is the one selected.
         TypeTableauIndices choisis;
         ServicesSelectionnes(choisis);
         ASSERT_EQ(choisis.Nombre, 1u);
         m.Cible = choisis[1];
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(Menu("CmdSupprimerSelectionServices"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("services").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_TRUE(m.Changes("services").Modifies.empty());
       }},
      {"Notes › une note tapée", {"notes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes());
         m.Frappes = {QStringLiteral("12,5")};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(OuvrirPremiereCellule());
       },
       [](Marche& m) {
         const CelluleNote c = PremiereCellule();
         const uint32_t n = NoteDe(c);
         ASSERT_NE(n, 0u) << Messages(m);
         AllerAEnregistrement(TableNotesDEleve, n);
         EXPECT_EQ(TableNotesDEleve->Note, 12 * 256 + 50);
         const Ecart& e = m.Changes("notes");
         EXPECT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e);
         EXPECT_TRUE(e.Ajoutes.contains(n) || e.Modifies.contains(n)) << Decrire(e);
         EXPECT_TRUE(e.Supprimes.empty());
       }},
      {"Notes › cellule vidée", {"notes"},
       [](Marche& m) {
         m.Cible = NoteDe(PremiereCellule());
         ASSERT_NE(m.Cible, 0u);
         // Ctrl+A, Backspace and Entrée in the cell.
         m.Frappes = {QString()};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(OuvrirPremiereCellule());
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("notes");
         EXPECT_EQ(e.Supprimes, std::set<uint32_t>{m.Cible}) << Decrire(e);
         EXPECT_TRUE(e.Ajoutes.empty() && e.Modifies.empty()) << Decrire(e);
       }},
      {"Notes › Créer un devoir", {"devoirs", "notes"},
       [](Marche& m) {
         ASSERT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());
         m.Cible = ServiceCourantSelection;
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheDevoir*>(d);
           if (f == nullptr) return d->reject();
           // Locking is for an assignment that exists: hidden while it is created.
           EXPECT_FALSE(f->CBDevoirVerrouille->isVisible());
           EXPECT_TRUE(f->CBDevoirFacultatif->isVisible());
           QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
         };
         QTest::mouseClick(FicheAffichageNote->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.Changes("devoirs").Ajoutes.size(), 1u) << Messages(m);
         EXPECT_TRUE(m.Changes("devoirs").Modifies.empty());
         EXPECT_TRUE(m.Changes("notes").Vide());
       }},
      {"Résultats › Nouvelle simulation", {"simulations"},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         ASSERT_NE(FicheAffichageResultatSimulation, nullptr);
         QTest::mouseClick(FicheAffichageResultatSimulation->BtnAffResultatDefinition, Qt::LeftButton);
         ASSERT_NE(FicheAffichageResultatSimulationDefinition, nullptr);
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->BtnNouvelleSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("simulations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty());
         AllerAEnregistrement(TableSimulations, *e.Ajoutes.begin());
         EXPECT_TRUE(TableSimulations->Nom.EnQString().startsWith(QStringLiteral("Simul "))) << TableSimulations->Nom.EnQString().toStdString();
         EXPECT_EQ(SimulationCourante, *e.Ajoutes.begin());
       }},
      {"Résultats › Dupliquer la simulation", {"simulations"},
       [](Marche& m) {
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->BtnDupliquerSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("simulations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty()) << Decrire(e);
         AllerAEnregistrement(TableSimulations, m.Cible);
         const QString source = TableSimulations->Nom.EnQString();
         AllerAEnregistrement(TableSimulations, *e.Ajoutes.begin());
         EXPECT_EQ(TableSimulations->Nom.EnQString(), source + QStringLiteral(" a"));
         EXPECT_EQ(SimulationCourante, *e.Ajoutes.begin());
       }},
      {"Bulletins › appréciation de l'élève surligné", {"appréciations"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletins"));
         QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
         QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(2).center());
         ASSERT_TRUE(AffichageBulletinAffiche);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, PremiereClasse()));
         if (SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr) {
           ASSERT_NO_FATAL_FAILURE(ChoisirAuClavier(FicheAffichagePeriode->CBPeriode, QStringLiteral("Trimestre 1")));
         }
         ASSERT_TRUE(ListeElevesSelectionAffichee);
         // The second student of the class.
         TVekStringList* eleves = FicheListeElevesSelection->ListeElevesSelection->Liste();
         ASSERT_GT(eleves->RowCount(), eleves->FixedRows() + 1);
         CliquerLigne(eleves, eleves->FixedRows() + 1);
         m.Cible = EleveCourantSelection.Identifiant;
         TVekStringList* carte = FicheAffichageBulletin->BulletinEleve->Liste();
         const int x = carte->XColonneNommee(QStringLiteral("ColAffichageAppreciation1"));
         ASSERT_GE(x, 0);
         m.Frappes = {QStringLiteral("Bon travail")};
         // The comment assistant shows first (it is on by default): "Passer en saisie" opens the cell.
         int assistants = 0;
         const AuxOuvertures assistant([&assistants](QWidget* Fenetre) {
           auto* a = dynamic_cast<TFicheAppreciation*>(Fenetre);
           if (a == nullptr) return;
           ++assistants;
           QTimer::singleShot(0, a, [a] {
             if (a->isVisible()) QTest::mouseClick(a->BtnAnnuler, Qt::LeftButton);
           });
         });
         DoubleCliquerLigne(carte, carte->FixedRows(), x + 5);
         EXPECT_EQ(assistants, 1);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("appréciations");
         ASSERT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
         const uint32_t n = e.Ajoutes.empty() ? *e.Modifies.begin() : *e.Ajoutes.begin();
         AllerAEnregistrement(TableAppreciations, n);
         EXPECT_TRUE(TableAppreciations->Texte.EnQString().startsWith(QStringLiteral("Bon travail")))
             << TableAppreciations->Texte.EnQString().toStdString();
         const uint32_t eleve = TableAppreciations->Eleve;
         AllerAEnregistrement(TableEleves, eleve);
         EXPECT_TRUE(eleve == m.Cible || (StatutTable == StatutTrouve && TableEleves->Identifiant == m.Cible))
             << "appréciation de l'élève " << eleve;
       }},
      {"Bulletins › personnalisation, la classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletinsPersonnalisation"));
         ASSERT_NE(FichePersoBulletin, nullptr);
         // Three classes in turn: the title names the one just clicked.
         int vues = 0;
         const std::vector<uint32_t> classes = {FicheListeClasses->EnregistrementLigne(3),
                                                FicheListeClasses->EnregistrementLigne(1),
                                                FicheListeClasses->EnregistrementLigne(2)};
         for (uint32_t c : classes) {
           ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, c));
           AllerAEnregistrement(TableClasses, c);
           const QString titre = FichePersoBulletin->PanelTitrePerso->Caption();
           EXPECT_TRUE(titre.endsWith(QStringLiteral(" pour la classe ") + TableClasses->Nom.EnQString()))
               << titre.toStdString();
           ++vues;
         }
         m.Cible = static_cast<uint32_t>(vues);
       },
       [](Marche& m) { EXPECT_EQ(m.Cible, 3u); }},
  };
}

// The first grid row of the services screen whose display row meets the test, with its row.
struct LigneDeService {
  int32_t Grille = 0;
  TypeLigneService Ligne{};
};
LigneDeService TrouverLigneService(const std::function<bool(const TypeLigneService&)>& Test) {
  LigneDeService r;
  TVekStringList* l = FicheAffichageService->ListeService->Liste();
  if (ListeServicesEcran.Lignes == nullptr) return r;
  EmpilerPositionListeServices();
  for (int32_t g = l->FixedRows(); g < l->RowCount() && r.Grille == 0; ++g) {
    const int32_t d = FicheAffichageService->LigneDonnee(g);
    if (d < 1) continue;
    AllerAPosition(ListeServicesEcran.Lignes, 1, static_cast<uint32_t>(d));
    if (StatutTable > 0 && Test(*ListeServicesEcran.Lignes)) {
      r.Grille = g;
      r.Ligne = *ListeServicesEcran.Lignes;
    }
  }
  DepilerPositionListeServices();
  return r;
}
// A plain service of a class (no group, no sub-service, no part) on the services screen by
// classes, the second class highlighted.
LigneDeService ServiceSimpleDeClasse(bool Note = false) {
  return TrouverLigneService([Note](const TypeLigneService& L) {
    return L.LignePrincipale != 0 && L.Service != 0 && L.Classe != 0 && L.Groupe == 0 && L.SousMatiere == 0 &&
           L.NombreSousServices == 0 && L.NombreServicesRattaches == 0 && (!Note || L.NombreDevoirs > 0);
  });
}
void OuvrirServicesDeClasse() {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServicesParClasses"));
  ASSERT_NE(FicheAffichageService, nullptr);
  ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, DeuxiemeClasse()));
}
// A double-click on a cell of the services screen, the column by name.
void DoubleCliquerService(int32_t Grille, const char* Colonne, int Decalage = 4) {
  TVekStringList* l = FicheAffichageService->ListeService->Liste();
  const int x = l->XColonneNommee(QString::fromLatin1(Colonne));
  ASSERT_GE(x, 0) << Colonne;
  CliquerLigne(l, Grille);
  DoubleCliquerLigne(l, Grille, x + Decalage);
}

// The current simulation, as its record or its id.
bool EstSimulationCourante(uint32_t Simulation) {
  if (Simulation == SimulationCourante) return true;
  AllerAEnregistrement(TableSimulations, SimulationCourante);
  return StatutTable == StatutTrouve && TableSimulations->Identifiant == Simulation;
}

// The report-card templates tab, by a click on it.
void OuvrirMaquettes() {
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherBulletins"));
  QTabBar* onglets = FicheBulletins->OngletBulletins->tabBar();
  QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(0).center());
  ASSERT_NE(FicheAffichageModelesBulletins, nullptr);
}
// The grid row of a template (the list is in name order), 0 when not listed.
int32_t LigneMaquette(uint32_t Maquette) {
  TVekStringList* l = FicheAffichageModelesBulletins->ListeModeles;
  for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) {
    AllerAPosition(TableBulletins, 2, static_cast<uint32_t>(r - l->FixedRows() + 1));
    if (StatutTable > 0 && NumeroEnregistrement(TableBulletins) == Maquette) return r;
  }
  return 0;
}
// A template's row pressed, dragged and dropped out of the list: the list's way to delete.
void GlisserMaquetteHorsDeLaListe(uint32_t Maquette) {
  const int32_t r = LigneMaquette(Maquette);
  ASSERT_GT(r, 0) << "maquette " << Maquette << " absente de la liste";
  TVekStringList* l = FicheAffichageModelesBulletins->ListeModeles;
  const QPoint point(10, l->CellRect(0, r).top() + 5);
  const QPoint dehors(l->viewport()->width() + 40, point.y());
  QTest::mousePress(l->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseMove(l->viewport(), point + QPoint(8, 0));
  QTest::mouseMove(l->viewport(), dehors);
  QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, dehors);
}
void SurlignerMaquette(uint32_t Maquette) {
  const int32_t r = LigneMaquette(Maquette);
  ASSERT_GT(r, 0) << "maquette " << Maquette << " absente de la liste";
  CliquerLigne(FicheAffichageModelesBulletins->ListeModeles, r);
}
// A template's bytes past its id and name, which a copy keeps.
QByteArray CorpsMaquette(uint32_t Maquette) {
  AllerAEnregistrement(TableBulletins, Maquette);
  const auto* d = reinterpret_cast<const char*>(TableBulletins);
  const qsizetype debut = static_cast<qsizetype>(offsetof(TypeBulletin, Nom) + sizeof(TableBulletins->Nom));
  return QByteArray(d + debut, static_cast<qsizetype>(sizeof(TypeBulletin)) - debut);
}

// The commands of the screens the first list leaves out, as the head gives them.
std::vector<Commande> AutresCommandesDuChef() {
  return {
      {"Services › Facultatif", {"services"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = ServiceSimpleDeClasse();
         ASSERT_GT(s.Grille, 0) << "aucun service simple de classe";
         m.Cible = s.Ligne.Service;
         AllerAEnregistrement(TableServices, m.Cible);
         m.Choisi = TableServices->Optionnel;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceFacultatif"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Changes("services").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableServices, m.Cible);
         EXPECT_EQ(TableServices->Optionnel, m.Choisi != 0 ? 0 : 1);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
       }},
      {"Services › Coeff. général", {"coefficients généraux"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           return L.Service != 0 && L.Classe != 0 && L.Groupe == 0 && L.CoefficientGeneralApplicable != 0 &&
                  L.CoefficientGeneralDifferent == 0 && L.CoefficientGeneral != 3 * 256;
         });
         ASSERT_GT(s.Grille, 0) << "aucun coefficient général modifiable";
         m.Cible = s.Ligne.Service;
         m.Frappes = {QStringLiteral("3")};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceCoefficientGeneral"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& e = m.Changes("coefficients généraux");
         ASSERT_EQ(e.Ajoutes.size() + e.Modifies.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty());
         AllerAEnregistrement(TableCoefficientsGeneraux, e.Ajoutes.empty() ? *e.Modifies.begin() : *e.Ajoutes.begin());
         const uint32_t classe = TableCoefficientsGeneraux->Classe;
         EXPECT_EQ(TableCoefficientsGeneraux->Coefficient, 3 * 256);
         EXPECT_EQ(TableCoefficientsGeneraux->Simulation, 0u);
         AllerAEnregistrement(TableServices, m.Cible);
         AllerAEnregistrement(TableClasses, TableServices->Classe);
         EXPECT_TRUE(classe == TableServices->Classe || classe == TableClasses->Identifiant) << classe;
       }},
      {"Services › Professeur d'un service noté", {"services", "sous-matières", "devoirs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = ServiceSimpleDeClasse(true);
         ASSERT_GT(s.Grille, 0) << "aucun service simple de classe";
         m.Cible = s.Ligne.Service;
         AllerAEnregistrement(TableServices, m.Cible);
         const uint32_t avant = TableServices->Professeur;
         m.Verifie = avant;
         m.Choix = [&m, avant](TFicheSelection* f, int Fois) {
           if (Fois > 1) return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           int32_t r = 1;
           while (r <= FicheSelection->NombreLignesSelection() &&
                  !(FicheSelection->AllerALigne(r) && TableSelection->EstElement != 0 && TableSelection->Numero > 1 &&
                    static_cast<uint32_t>(TableSelection->Numero) != avant))
             ++r;
           EXPECT_LE(r, FicheSelection->NombreLignesSelection()) << "aucun autre professeur offert";
           if (r > FicheSelection->NombreLignesSelection() || !FicheSelection->AllerALigne(r))
             return QTest::mouseClick(f->BoutonAnnuler, Qt::LeftButton);
           m.Choisi = static_cast<uint32_t>(TableSelection->Numero);
           CliquerChoix(r);
           QTest::mouseClick(f->BoutonValider, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceProfesseur"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 1);
         const Ecart& e = m.Changes("services");
         EXPECT_EQ(e.Modifies, std::set<uint32_t>{m.Cible}) << Decrire(e) << Messages(m);
         AllerAEnregistrement(TableServices, m.Cible);
         const uint32_t matiere = TableServices->Matiere;
         EXPECT_EQ(TableServices->Professeur, m.Choisi);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         // A graded service is split: a sub-service for each teacher under a sub-subject named
         // like the subject, the assignments kept by the old teacher's.
         ASSERT_EQ(e.Ajoutes.size(), 2u) << Decrire(e);
         std::map<uint32_t, uint32_t> parProfesseur;
         for (uint32_t n : e.Ajoutes) {
           AllerAEnregistrement(TableServices, n);
           EXPECT_EQ(TableServices->EstService, 0);
           EXPECT_EQ(TableServices->Parent, m.Cible);
           parProfesseur[TableServices->Professeur] = n;
         }
         ASSERT_TRUE(parProfesseur.contains(m.Choisi) && parProfesseur.contains(m.Verifie)) << Decrire(e);
         AllerAEnregistrement(TableServices, parProfesseur[m.Choisi]);
         AllerAEnregistrement(TableSousMatieres, TableServices->Matiere);
         const QString sousMatiere = TableSousMatieres->Libelle.EnQString();
         AllerAEnregistrement(TableMatieres, matiere);
         EXPECT_EQ(sousMatiere, TableMatieres->Libelle.EnQString());
         const std::set<uint32_t> devoirs = m.Changes("devoirs").Modifies;
         ASSERT_FALSE(devoirs.empty());
         for (uint32_t d : devoirs) {
           AllerAEnregistrement(TableDevoirs, d);
           EXPECT_EQ(TableDevoirs->Service, parProfesseur[m.Verifie]) << "devoir " << d;
         }
       }},
      {"Services › Créer un sous-service de la sélection", {"services", "sous-matières", "devoirs"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = ServiceSimpleDeClasse(true);
         ASSERT_GT(s.Grille, 0) << "aucun service noté de classe";
         m.Cible = s.Ligne.Service;
         CliquerLigne(FicheAffichageService->ListeService->Liste(), s.Grille);
         ASSERT_TRUE(FicheAffichageService->BtnCreer->isEnabled());
         // In the dialog: a new sub-subject typed in the creation row, it stays selected, the
         // creation asked, then "Fermer". The graded service's assignments go to it (Oui).
         m.Interaction->ReponseParDefaut = mrYes;
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheSousService*>(d);
           if (f == nullptr) return d->reject();
           m.Frappes = {QStringLiteral("Oral")};
           CliquerCreation(f->ListeSousMatiere->Liste());
           Attendre(20);
           EXPECT_TRUE(f->BtnCreer->isEnabled());
           QTest::mouseClick(f->BtnCreer, Qt::LeftButton);
           EXPECT_GT(f->ListeSousService->Liste()->RowCount(), 0);
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         };
         QTest::mouseClick(FicheAffichageService->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& s = m.Changes("sous-matières");
         ASSERT_EQ(s.Ajoutes.size(), 1u) << Decrire(s) << Messages(m);
         const uint32_t sousMatiere = *s.Ajoutes.begin();
         AllerAEnregistrement(TableSousMatieres, sousMatiere);
         EXPECT_EQ(TableSousMatieres->Libelle.EnQString(), QStringLiteral("Oral"));
         const Ecart& e = m.Changes("services");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty());
         const uint32_t sous = *e.Ajoutes.begin();
         AllerAEnregistrement(TableServices, sous);
         EXPECT_EQ(TableServices->EstService, 0);
         EXPECT_EQ(TableServices->Parent, m.Cible);
         EXPECT_EQ(TableServices->Coefficient, 256);
         AllerAEnregistrement(TableSousMatieres, sousMatiere);
         EXPECT_TRUE(TableServices->Matiere == sousMatiere || TableServices->Matiere == TableSousMatieres->Identifiant);
         const std::set<uint32_t> devoirs = m.Changes("devoirs").Modifies;
         ASSERT_FALSE(devoirs.empty()) << "les devoirs du service restent où ils étaient";
         for (uint32_t d : devoirs) {
           AllerAEnregistrement(TableDevoirs, d);
           EXPECT_EQ(TableDevoirs->Service, sous) << "devoir " << d;
         }
         ASSERT_FALSE(m.Interaction->Messages.empty());
         EXPECT_TRUE(m.Interaction->Messages.front().startsWith(QStringLiteral("Attention : des devoirs"))) << Messages(m);
       }},
      {"Résultats › simulation, clic sur son nom", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         QTest::mouseClick(FicheAffichageResultatSimulation->BtnAffResultatDefinition, Qt::LeftButton);
         ASSERT_NE(FicheAffichageResultatSimulationDefinition, nullptr);
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         ASSERT_GT(l->RowCount(), l->FixedRows()) << "aucune simulation";
         CliquerLigne(l, l->FixedRows());
       },
       [](Marche&) {
         ASSERT_NE(SimulationCourante, 0u);
         AllerAEnregistrement(TableSimulations, SimulationCourante);
         ASSERT_EQ(StatutTable, StatutTrouve);
         EXPECT_EQ(FicheAffichageResultatSimulationDefinition->PanelLibelleSimulation->Caption().trimmed(), TableSimulations->Nom.EnQString());
         EXPECT_TRUE(FicheAffichageResultatSimulationDefinition->BtnDupliquerSimulation->isEnabled());
       }},
      {"Résultats › simulation, classe cochée", {"classes des simulations"},
       [](Marche& m) {
         ASSERT_NE(SimulationCourante, 0u);
         m.Cible = SimulationCourante;
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         const int x = l->XColonneNommee(QStringLiteral("2"));
         ASSERT_GE(x, 0);
         ASSERT_EQ(FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste()->RowCount(),
                   FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste()->FixedRows())
             << "la simulation a déjà des classes";
         DoubleCliquerLigne(l, l->FixedRows(), x + 4);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("classes des simulations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableRelationsClasseSimulation, *e.Ajoutes.begin());
         EXPECT_TRUE(EstSimulationCourante(TableRelationsClasseSimulation->Simulation));
         EXPECT_EQ(SimulationCourante, m.Cible);
         // The subjects of the class now listed for their coefficients.
         TVekStringList* c = FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste();
         EXPECT_GT(c->RowCount(), c->FixedRows());
       }},
      {"Résultats › coefficient de simulation", {"coefficients généraux"},
       [](Marche& m) {
         TVekStringList* c = FicheAffichageResultatSimulationDefinition->ListeCoefficients->Liste();
         ASSERT_GT(c->RowCount(), c->FixedRows());
         const int x = c->XColonneNommee(QStringLiteral("3"));
         ASSERT_GE(x, 0);
         m.Frappes = {QStringLiteral("2,5")};
         m.Remplacer = true;
         DoubleCliquerLigne(c, c->FixedRows(), x + 4);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& e = m.Changes("coefficients généraux");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableCoefficientsGeneraux, *e.Ajoutes.begin());
         EXPECT_EQ(TableCoefficientsGeneraux->Coefficient, 2 * 256 + 50);
         EXPECT_EQ(TableCoefficientsGeneraux->Classe, 0u);
         EXPECT_TRUE(EstSimulationCourante(TableCoefficientsGeneraux->Simulation));
       }},
      {"Résultats › simulation renommée", {"simulations"},
       [](Marche& m) {
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         m.Frappes = {QStringLiteral("Essai")};
         m.Remplacer = true;
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->PanelLibelleSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         EXPECT_EQ(m.Changes("simulations").Modifies, std::set<uint32_t>{m.Cible}) << Messages(m);
         AllerAEnregistrement(TableSimulations, m.Cible);
         EXPECT_EQ(TableSimulations->Nom.EnQString(), QStringLiteral("Essai"));
         EXPECT_EQ(SimulationCourante, m.Cible);
         EXPECT_EQ(FicheAffichageResultatSimulationDefinition->PanelLibelleSimulation->Caption().trimmed(), QStringLiteral("Essai"));
       }},
      // The deletions last, once the simulations' other commands have run on them.
      {"Résultats › simulation, Suppr", {"simulations", "coefficients généraux", "classes des simulations"},
       [](Marche& m) {
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         m.Interaction->ReponseParDefaut = mrYes;
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         l->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(l, Qt::Key_Delete);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("Voulez-vous vraiment supprimer cette simulation ?")});
         EXPECT_EQ(m.Changes("simulations").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(SimulationCourante, 0u);
         // The simulation left is highlighted again, by a click on its name, for the next command.
         TVekStringList* l = FicheAffichageResultatSimulationDefinition->ListeSimulations->Liste();
         ASSERT_GT(l->RowCount(), l->FixedRows());
         CliquerLigne(l, l->FixedRows());
         EXPECT_NE(SimulationCourante, 0u);
       }},
      {"Résultats › Supprimer la simulation sélectionnée", {"simulations", "coefficients généraux", "classes des simulations"},
       [](Marche& m) {
         m.Cible = SimulationCourante;
         ASSERT_NE(m.Cible, 0u);
         m.Interaction->ReponseParDefaut = mrYes;
         QTest::mouseClick(FicheAffichageResultatSimulationDefinition->BtnSupprimerSimulation, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("Voulez-vous vraiment supprimer cette simulation ?")});
         EXPECT_EQ(m.Changes("simulations").Supprimes, std::set<uint32_t>{m.Cible});
         EXPECT_EQ(SimulationCourante, 0u);
       }},
      {"Maquettes › Nouveau", {"maquettes"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirMaquettes());
         m.Frappes = {QStringLiteral("Essai")};
         CliquerCreation(FicheAffichageModelesBulletins->ListeModeles);
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("maquettes");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty());
         const uint32_t n = *e.Ajoutes.begin();
         AllerAEnregistrement(TableBulletins, n);
         EXPECT_EQ(TableBulletins->Nom.EnQString(), QStringLiteral("Essai"));
         // A copy of the first template.
         EXPECT_EQ(CorpsMaquette(n), CorpsMaquette(1));
         EXPECT_GT(LigneMaquette(n), 0);
       }},
      {"Maquettes › Dupliquer une maquette", {"maquettes"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableBulletins, &TypeBulletin::Nom, QStringLiteral("Essai"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerMaquette(m.Cible));
         // The field opens on "Sans nom": replaced.
         m.Frappes = {QStringLiteral("Copie")};
         m.Remplacer = true;
         QTest::mouseClick(FicheAffichageModelesBulletins->BtnCreer, Qt::LeftButton);
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 1);
         const Ecart& e = m.Changes("maquettes");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Modifies.empty() && e.Supprimes.empty());
         const uint32_t n = *e.Ajoutes.begin();
         AllerAEnregistrement(TableBulletins, n);
         EXPECT_EQ(TableBulletins->Nom.EnQString(), QStringLiteral("Copie"));
         EXPECT_EQ(CorpsMaquette(n), CorpsMaquette(m.Cible));
         EXPECT_TRUE(FicheAffichageModelesBulletins->BtnCreer->isEnabled());
       }},
      {"Maquettes › glissée hors de la liste", {"maquettes"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableBulletins, &TypeBulletin::Nom, QStringLiteral("Copie"));
         ASSERT_NE(m.Cible, 0u);
         ASSERT_NO_FATAL_FAILURE(SurlignerMaquette(m.Cible));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserMaquetteHorsDeLaListe(m.Cible));
       },
       [](Marche& m) {
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QStringLiteral("Voulez-vous vraiment supprimer cette maquette ?")});
         EXPECT_EQ(m.Changes("maquettes").Supprimes, std::set<uint32_t>{m.Cible}) << Messages(m);
         EXPECT_EQ(LigneMaquette(m.Cible), 0);
       }},
      {"Maquettes › glissée hors de la liste, maquette utilisée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(SurlignerMaquette(1));
         m.Interaction->ReponseParDefaut = mrYes;
         ASSERT_NO_FATAL_FAILURE(GlisserMaquetteHorsDeLaListe(1));
       },
       [](Marche& m) {
         ASSERT_EQ(m.Interaction->Messages.size(), 1u) << Messages(m);
         EXPECT_TRUE(m.Interaction->Messages.front().startsWith(QStringLiteral("Suppression impossible : ")));
         EXPECT_TRUE(m.Interaction->Messages.front().endsWith(QString::fromUtf8("Cette maquette est utilisée."))) << Messages(m);
         EXPECT_GT(LigneMaquette(1), 0);
       }},
      {"Elèves › Nouveau", {"élèves"},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
         // Name, first names, birth date, sex; the next new student's name left by Escape.
         m.Frappes = {QStringLiteral("Martin"), QStringLiteral("Paule"), QStringLiteral("03/04/2011"), QStringLiteral("F")};
         m.Remplacer = true;
         CliquerCreation(FicheListeEleves->Liste->Liste());
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChampsVus, 5);
         const Ecart& e = m.Changes("élèves");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty()) << Decrire(e);
         const uint32_t n = *e.Ajoutes.begin();
         AllerAEnregistrement(TableEleves, n);
         EXPECT_EQ(TableEleves->Nom.EnQString(), QStringLiteral("Martin"));
         EXPECT_EQ(TableEleves->Prenoms.EnQString(), QStringLiteral("Paule"));
         EXPECT_EQ(TableEleves->Sexe, 1);
         EXPECT_NE(TableEleves->DateNaissance, 0.0);
         EXPECT_EQ(TableEleves->Annees[1].Classe, 0u);
         EXPECT_TRUE(m.Interaction->Messages.empty()) << Messages(m);
         EXPECT_GT(LigneGrille(FicheListeEleves, n), 0);
       }},
      {"Appréciations › catégorie, Nouveau", {"catégories d'appréciations"},
       [](Marche& m) {
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheParamAppreciation*>(d);
           if (f == nullptr) return d->reject();
           EXPECT_NE(FicheAppreciation, nullptr);
           if (FicheAppreciation != nullptr) {
             m.Choisi = TypeAppreciationCourant;
             m.Frappes = {QStringLiteral("Travail")};
             CliquerCreation(FicheAppreciation->ListeFamille->Liste());
             Attendre(20);
           }
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAppreciations"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         const Ecart& e = m.Changes("catégories d'appréciations");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableFamillesGeneriques, *e.Ajoutes.begin());
         EXPECT_EQ(TableFamillesGeneriques->Nom.EnQString(), QStringLiteral("Travail"));
         EXPECT_EQ(TableFamillesGeneriques->Type, m.Choisi);
         EXPECT_EQ(TableFamillesGeneriques->FamilleProfesseur, 0);
       }},
      {"Appréciations › appréciation, Nouveau", {"appréciations de la bibliothèque"},
       [](Marche& m) {
         m.Cible = EnregistrementNomme(TableFamillesGeneriques, &TypeFamilleGenerique::Nom, QStringLiteral("Travail"));
         ASSERT_NE(m.Cible, 0u);
         m.Dialogue = [&m](QDialog* d) {
           auto* f = dynamic_cast<TFicheParamAppreciation*>(d);
           if (f == nullptr) return d->reject();
           EXPECT_NE(FicheAppreciation, nullptr);
           if (FicheAppreciation != nullptr) {
             // The family's row (families of the kind in name order), then the comment's
             // creation row.
             TVekStringList* familles = FicheAppreciation->ListeFamille->Liste();
             int32_t ligne = 0;
             for (uint32_t n = 1; n <= NombreFamillesGeneriquesDuType(TypeAppreciationCourant) && ligne == 0; ++n) {
               AllerFamilleGenerique(n, TypeAppreciationCourant);
               if (StatutTable > 0 && NumeroEnregistrement(TableFamillesGeneriques) == m.Cible)
                 ligne = familles->FixedRows() + static_cast<int32_t>(n) - 1;
             }
             EXPECT_GT(ligne, 0) << "catégorie absente de la liste";
             if (ligne > 0) {
               CliquerLigne(familles, ligne);
               m.Frappes = {QStringLiteral("Peut mieux faire")};
               CliquerCreation(FicheAppreciation->ListeAppreciation->Liste());
               Attendre(20);
             }
           }
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         };
         ASSERT_NO_FATAL_FAILURE(Menu("CmdAppreciations"));
       },
       [](Marche& m) {
         const Ecart& e = m.Changes("appréciations de la bibliothèque");
         ASSERT_EQ(e.Ajoutes.size(), 1u) << Decrire(e) << Messages(m);
         EXPECT_TRUE(e.Supprimes.empty() && e.Modifies.empty());
         AllerAEnregistrement(TableAppreciationsGeneriques, *e.Ajoutes.begin());
         EXPECT_EQ(TableAppreciationsGeneriques->Texte.EnQString(), QStringLiteral("Peut mieux faire"));
         EXPECT_EQ(TableAppreciationsGeneriques->Famille, m.Cible);
         EXPECT_EQ(TableAppreciationsGeneriques->AppreciationProfesseur, 0);
       }},
      {"Classes › Fiche puis Liste", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesClassesListe"));
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
         ASSERT_NE(FicheAffichageDonneeClasse, nullptr);
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherInfosEleves, Qt::LeftButton);
         Attendre(10);
         // The student sheet in place of the list, then the list back.
         EXPECT_TRUE(FicheAffichageDonneeClasse->BtnAfficherInfosEleves->Down());
         EXPECT_FALSE(FicheAffichageDonneeClasse->BtnAfficherListe->Down());
         EXPECT_TRUE(FicheAffichageEleve == nullptr || !FicheAffichageEleve->ListeEleve->isVisible());
         QTest::mouseClick(FicheAffichageDonneeClasse->BtnAfficherListe, Qt::LeftButton);
         Attendre(10);
       },
       [](Marche&) {
         EXPECT_TRUE(FicheAffichageDonneeClasse->BtnAfficherListe->Down());
         EXPECT_FALSE(FicheAffichageDonneeClasse->BtnAfficherInfosEleves->Down());
         ASSERT_NE(FicheAffichageEleve, nullptr);
         EXPECT_TRUE(FicheAffichageEleve->ListeEleve->isVisible());
       }},
      {"Services › Matière d'un service à sous-services", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(OuvrirServicesDeClasse());
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           return L.LignePrincipale != 0 && L.Service != 0 && L.SousMatiere == 0 && L.Groupe == 0 && L.NombreSousServices > 0;
         });
         ASSERT_GT(s.Grille, 0) << "aucun service à sous-services";
         m.Cible = s.Ligne.Service;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceMatiere", 20));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.Interaction->Messages,
                   std::vector<QString>{QString::fromUtf8(
                       "Impossible de remplacer la matière d'un service contenant des sous-services !")});
       }},
  };
}

}  // namespace

// The head of establishment gives every command of the resource, grade and report-card
// screens once, on the record he highlighted.
TEST_F(CommandesDesEcrans, ChaqueCommandeDuChefAgitSurLaLigneSurlignee) {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  std::vector<Commande> commandes = CommandesDuChef(Donnees);
  for (Commande& c : AutresCommandesDuChef()) commandes.push_back(std::move(c));
  Parcourir(commandes, interaction);
}

// A teacher opens the school base with his password: the class list and the grade screens
// offer his classes and his services, and the lists he may not edit have no creation row.
TEST_F(CommandesDesEcrans, ChaqueCommandeDUnEnseignantAgitSurSesClasses) {
  ASSERT_NO_FATAL_FAILURE(Lancer({true, Donnees.Enseignant, QStringLiteral("SECRET")}));
  ASSERT_GT(ProfesseurCourant, 1u);
  const std::set<uint32_t> siennes = Donnees.ClassesEnseignant;
  const std::vector<Commande> commandes = {
      {"Enseignant › Matières, sans ligne de création", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesMatieres")); },
       [](Marche&) {
         ASSERT_TRUE(FicheListeMatieres->Active());
         TVekStringList* l = FicheListeMatieres->Liste->Liste();
         EXPECT_EQ(l->FixedRows(), 1);
         const int32_t compte = l->RowCount();
         CliquerCreation(l);
         EXPECT_EQ(ChampEnCours(), nullptr);
         EXPECT_EQ(l->RowCount(), compte);
       }},
      {"Enseignant › Notes, ses classes et ses services", {"notes"},
       [siennes](Marche& m) {
         ASSERT_FALSE(siennes.empty());
         ASSERT_NO_FATAL_FAILURE(OuvrirNotes(*siennes.begin()));
         m.Frappes = {QStringLiteral("9")};
         m.Remplacer = true;
         ASSERT_NO_FATAL_FAILURE(OuvrirPremiereCellule());
       },
       [siennes](Marche& m) {
         // His service's grade stored; every service offered is his.
         const CelluleNote c = PremiereCellule();
         const uint32_t n = NoteDe(c);
         ASSERT_NE(n, 0u) << Messages(m);
         AllerAEnregistrement(TableNotesDEleve, n);
         EXPECT_EQ(TableNotesDEleve->Note, 9 * 256);
         EXPECT_EQ(m.Changes("notes").Ajoutes.size() + m.Changes("notes").Modifies.size(), 1u);
         AllerAEnregistrement(TableServices, ServiceCourantSelection);
         EXPECT_EQ(TableServices->Professeur, ProfesseurCourant);
         for (uint32_t cl : siennes) EXPECT_GT(FicheListeClasses->LigneEnregistrement(cl), 0) << "classe " << cl;
       }},
  };
  Parcourir(commandes, interaction);
  // The services screen: no creation row, and the cells a teacher may not edit change nothing.
  const std::vector<Commande> services = {
      {"Enseignant › Services, Facultatif et Professeur refusés", {},
       [siennes](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherServicesParClasses"));
         ASSERT_NE(FicheAffichageService, nullptr);
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, *siennes.begin()));
         EXPECT_EQ(FicheAffichageService->ListeService->Liste()->FixedRows(), 1);
         const LigneDeService s = TrouverLigneService([](const TypeLigneService& L) {
           return L.LignePrincipale != 0 && L.Service != 0 && L.Classe != 0 && L.Groupe == 0;
         });
         ASSERT_GT(s.Grille, 0) << "aucun service de classe";
         m.Cible = s.Ligne.Service;
         ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceFacultatif"));
         Attendre(20);
         if (FicheAffichageService->ListeService->Liste()->XColonneNommee(QStringLiteral("ColServiceProfesseur")) >= 0)
           ASSERT_NO_FATAL_FAILURE(DoubleCliquerService(s.Grille, "ColServiceProfesseur"));
       },
       [](Marche& m) {
         EXPECT_EQ(m.ChoixVus, 0);
         EXPECT_EQ(m.ChampsVus, 0);
         EXPECT_TRUE(m.Changes("services").Vide());
       }},
  };
  Parcourir(services, interaction);
}
