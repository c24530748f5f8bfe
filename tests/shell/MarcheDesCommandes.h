// The walk over the screens' commands: each command is given through real clicks and keys on a
// generated school, and every record of the tables it may write is compared before and after.
// One row per command: where it is, the gesture, what must change.

#pragma once

#include "ChoixDesEcrans.h"
#include "GenerateurEcole.h"
#include "InteractionScriptee.h"
#include "KalAffService.h"
#include "TableInd.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

class QComboBox;
class QDialog;
class QTimer;
class TFicheListeRessource;
class TFicheListeSelection;
class TFicheSelection;
class TInterfaceImpression;
class TVekStringList;

namespace commandes {

void Attendre(int Millisecondes);

// ---- What a command changed ----

// Every live record of a table, by record number, held in one block: a record reads as a view
// into it, valid while the print lives.
class Empreinte {
 public:
  void Ajouter(uint32_t Numero, const char* Octets, qsizetype Taille);
  bool contains(uint32_t Numero) const { return Position(Numero) >= 0; }
  // The record's bytes, empty when it is not held.
  QByteArray operator[](uint32_t Numero) const;
  QByteArray at(uint32_t Numero) const { return (*this)[Numero]; }
  // The record numbers held, in order, and the bytes of the i-th.
  const std::vector<uint32_t>& Numeros() const { return FNumeros; }
  const char* Octets(std::size_t Indice) const { return FOctets.constData() + static_cast<qsizetype>(Indice) * FTaille; }
  qsizetype Taille() const { return FTaille; }
  void Reserver(std::size_t Nombre, qsizetype Taille);

 private:
  qsizetype Position(uint32_t Numero) const;
  std::vector<uint32_t> FNumeros;
  QByteArray FOctets;
  qsizetype FTaille = 0;
};
Empreinte Prendre(void* Table);

struct Ecart {
  std::set<uint32_t> Ajoutes, Supprimes, Modifies;
  bool Vide() const { return Ajoutes.empty() && Supprimes.empty() && Modifies.empty(); }
};
Ecart Comparer(const Empreinte& Avant, const Empreinte& Apres);
std::string Decrire(const Ecart& E);

// ---- The walk ----

// The state of one command's run: the answers to what opens, and what changed.
struct Marche {
  InteractionScriptee* Interaction = nullptr;
  // The texts typed in the in-place fields as they open, each followed by Entrée; an empty text
  // is Entrée alone; once they are used up, a field is left by Escape.
  std::deque<QString> Frappes;
  // The field's text is selected (Ctrl+A) before the typing, which replaces it.
  bool Remplacer = false;
  // Given, each field as it opens, in place of the typing.
  std::function<void(QWidget* Champ)> Champ;
  // Looks at each field as it opens, before the typing.
  std::function<void(QWidget* Champ)> AuChamp;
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

// The message texts noted, joined for a failure's report.
std::string Messages(const Marche& M);

// One command.
struct Commande {
  const char* Nom;
  std::vector<const char*> Touchees;  // the tables it may change
  std::function<void(Marche&)> Faire;
  std::function<void(Marche&)> Verifier;
};

// Runs each command with its driver: the fields typed, the pick list and the dialogs answered
// as they show; then checks what it changed and that no other table moved. The rows waiting
// for the mend of a known fault (FixerLignesEnAttente) are left out, and the test is marked
// skipped with their names and faults, unless ESKOLAN_LIGNES_EN_ATTENTE=1 asks for them.
void Parcourir(const std::vector<Commande>& Commandes, InteractionScriptee& Interaction);

// The rows of the school walked that a known fault, not mended yet, makes fail, each with a
// short account of the fault; written as the command must behave.
void FixerLignesEnAttente(std::map<std::string, std::string> Lignes);

// The running in-place field, of whichever kind, or null.
QWidget* ChampEnCours();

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

// ---- Gestures ----

// A click on a grid row (the grid's own row number).
void CliquerLigne(TVekStringList* L, int32_t Ligne, int32_t X = 10);
// In a select-or-edit dialog, the data row (from 1) clicked, then "Valider".
void ValiderLigne(TFicheListeSelection* f, int32_t Ligne);
void DoubleCliquerLigne(TVekStringList* L, int32_t Ligne, int32_t X = 10);
// The creation row (the last fixed row).
void CliquerCreation(TVekStringList* L);

// A row pressed, dragged and dropped out of its list, beside it: the lists' way to delete.
void GlisserHorsDeLaListe(TVekStringList* L, int32_t Ligne);

// The grid row of a record in a resource list, 0 when not listed.
int32_t LigneGrille(const TFicheListeRessource* F, uint32_t Enregistrement);
// A click on the record's row of a resource list.
void Surligner(TFicheListeRessource* F, uint32_t Enregistrement);

// The group's row of the group list, and a click on it.
int32_t LigneGroupe(uint32_t Groupe);
void SurlignerGroupe(uint32_t Groupe);

// The record of a table whose field reads the name, 0 when none.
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
void Menu(const char* Element);
// The tab of the RESSOURCES area, by a click on it.
void OngletDonnees(int Page);
// A combo box's item chosen with the keyboard: the box has the focus, Down or Up until it shows.
void ChoisirAuClavier(QComboBox* Boite, const QString& Texte);

// The pick list's row of an element (or a heading) of that record, 0 when not listed.
int32_t LigneChoix(bool Element, uint32_t Numero);
// A click on a pick-list row (from 1).
void CliquerChoix(int32_t Ligne);
// The rows the pick list offers to be picked.
int32_t ElementsOfferts();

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
void DonnerParCellule(Marche& M, const ChoixDansCellule& C);

// ---- The school's records and screens ----

// The first and second classes of the class list.
uint32_t PremiereClasse();
uint32_t DeuxiemeClasse();
uint32_t ClasseDeLEleve(uint32_t Eleve);
// The students of a group.
std::set<uint32_t> ElevesDuGroupe(uint32_t Groupe);

// NOTES by class: the class, trimester 1 and the pick list's first service, by clicks.
// Without a class, the first of the list; with a teacher, one of his services.
void OuvrirNotes(uint32_t Classe = 0);
// The grade grid's first cell: its student and assignment.
struct CelluleNote {
  uint32_t Eleve = 0, Devoir = 0;
};
CelluleNote PremiereCellule();
// The stored grade of a student for an assignment, 0 when none.
uint32_t NoteDe(const CelluleNote& C);
void OuvrirPremiereCellule();

// The first grid row of the services screen whose display row meets the test, with its row.
struct LigneDeService {
  int32_t Grille = 0;
  TypeLigneService Ligne{};
};
LigneDeService TrouverLigneService(const std::function<bool(const TypeLigneService&)>& Test);
// A plain service of a class (no group, no sub-service, no part) on the services screen by
// classes, the second class highlighted.
LigneDeService ServiceSimpleDeClasse(bool Note = false);
void OuvrirServicesDeClasse();
// A double-click on a cell of the services screen, the column by name.
void DoubleCliquerService(int32_t Grille, const char* Colonne, int Decalage = 4);

// The current simulation, as its record or its id.
bool EstSimulationCourante(uint32_t Simulation);

// The report-card templates tab, by a click on it.
void OuvrirMaquettes();
// The grid row of a template (the list is in name order), 0 when not listed.
int32_t LigneMaquette(uint32_t Maquette);
// A template's row pressed, dragged and dropped out of the list: the list's way to delete.
void GlisserMaquetteHorsDeLaListe(uint32_t Maquette);
void SurlignerMaquette(uint32_t Maquette);
// A template's bytes past its id and name, which a copy keeps.
QByteArray CorpsMaquette(uint32_t Maquette);

// ---- The school and the program ----

// Who enters: the head, or the teacher with his password.
struct Entree {
  bool Enseignant = false;
  QString Nom, MotDePasse;
  // For a name two teachers share, his row in the pick list the login shows (0: none shown).
  int Homonyme = 0;
};

// What the generated school holds that the rows use.
struct Ecole {
  uint32_t SansClasse = 0;    // a student of no class, who has no grade
  QString Enseignant;         // the teacher with a password, and his classes
  std::set<uint32_t> ClassesEnseignant;
  CasDeLEcoleReelle Cas;      // the second school's untidy cases
};

}  // namespace commandes

// The generated school, written once for the whole suite; each walk starts on its own copy of
// the base and its own program start.
class CommandesDesEcrans : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Ecrire(ParametresEcole{.NombreEleves = 100, .AvecBulletins = true});
    commandes::FixerLignesEnAttente({});
  }
  // The school generated and written, with a student of no class and a teacher's password.
  static void Ecrire(const ParametresEcole& Parametres);
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;
  void Lancer(const commandes::Entree& E);
  // The walks, each beside its rows; the tests give them on either school.
  void LesBulletinsEtLesAppreciations();
  void LesAppreciationsDUnEnseignant();
  void ChaqueCommandeDuChefAgitSurLaLigneSurlignee();
  void ChaqueCommandeDUnEnseignantAgitSurSesClasses();
  void LaFicheDeLEleveEtSesOnglets();
  void LaFicheDeLEleveVueParUnEnseignant();
  void LesNotesEtLesDevoirs();
  void LesNotesDUnEnseignant();
  void LesFichesDesClassesEtDesGroupes();
  void LesFichesDesClassesEtDesGroupesDUnEnseignant();
  void LesResultatsEtLesGraphes();
  void LesResultatsDUnEnseignant();
  void LesServicesEtLeursRattachements();
  void LesServicesDUnEnseignant();
  void LesCasDeLEcoleReelle();
  void LesDialoguesAuxGrandesPolices();

  static inline QTemporaryDir* Dossier = nullptr;
  static inline commandes::Ecole Donnees;
  QTemporaryDir execution, programme;
  QString Chemin;
  InteractionScriptee interaction;
  TInterfaceImpression* impressionAvant = nullptr;
  GardeChoixDesEcrans choix;
};

// The same walks on the second school, as untidy as a real one (ParametresEcoleReelle).
class CommandesDeLEcoleReelle : public CommandesDesEcrans {
 protected:
  static void SetUpTestSuite();
};

// The third school, whose students read alike (ParametresEcoleHomonymes).
class CommandesDeLEcoleHomonymes : public CommandesDesEcrans {
 protected:
  static void SetUpTestSuite() { Ecrire(ParametresEcoleHomonymes()); }
};
