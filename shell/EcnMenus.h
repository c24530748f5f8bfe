// The menus form: the start menu and the full menu, the tool bar docked at the top of the
// main window, the recent bases, the automatic save timer, and the idle pass that keeps the
// menus, the start panel and the stored window geometry up to date.
#pragma once

#include "KalShell.h"
#include "VekPanel.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QAction;
class QComboBox;
class TVekSpeedButton;

// ---- Menu states: a pure computation from a state record ----

// 28 bytes of mode flags; byte 1 is the edition (1: the base can be modified).
struct TypeModeProgramme {
  std::array<uint8_t, 28> Octets{};
  TypeModeProgramme() { Octets[1] = 1; }
};
extern TypeModeProgramme ModeProgramme;

// What the screens tell about what they show, for the print condition.
struct EtatEcrans {
  bool SimulationVisualisation = false;     // simulations tab on its visualisation view
  bool ResultatsProfesseursAffiches = false;
  bool ResultatsClassesMoyennes = false;    // class results on the averages table
  bool ResultatsClassesGraphes = false;     // class results on the graphs
  int PremierGraphe = 0;                    // kind of the first class graph, 0 none
  bool SousMatieresAffichees = false;
  bool VueListeClasses = false, VueListeGroupes = false, VueListeEleves = false;
  bool FichesElevesAffichees = false;      // the current list's data tab shows its student sheets
  bool ReleveNotesAffiche = false;
  bool BulletinsAffiches = false, MaquettesAffichees = false, PersonnalisationAffichee = false;
  bool AppreciationsAffichees = false;      // the comment-entry tab is shown
  bool ServicesSelectionnes = false;        // rows selected in the services screen
  bool ListeDevoirsAffichee = false;
  bool TousSelectionnes = false;            // every data row of the current list selected
};

struct EtatProgramme {
  bool Charge = false;
  bool Modifie = false;
  uint8_t Edition = 1;
  uint32_t Professeur = 0;                  // ProfesseurCourant
  bool ProfPrincipal = false;
  bool EntreeEnseignant = false;
  bool AucunMotDePasse = false;
  bool SauvegardeActive = true;
  uint8_t Onglet = 0;                       // OngletCourant
  uint8_t Liste = 0;                        // ListeRessourceCourante
  int32_t NombreSelection = 0;              // entries of the current list's Selection
  bool SelectionNonVide = false;
  std::array<uint8_t, 9> Droits{1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<int32_t, 6> DernierSousOnglet{};
  bool MasquerOngletEcartis = false;
  bool ImpressionBulletinsAutorisee = false;
  QString LibelleProfesseur;                // the teacher's label with civility
  EtatEcrans Ecrans;
};

struct EtatElement {
  bool Visible = true;
  bool Actif = true;
  bool Coche = false;     // ticked item, or pressed button
  QString Legende;        // empty: unchanged
  QString Aide;           // hint; empty: unchanged
};
using EtatsElements = std::map<std::string, EtatElement>;

bool CalculerImpressionPossible(const EtatProgramme& E);
// The eight rules, in their order; each writes the items it governs.
void EtatsBarreOutils(const EtatProgramme& E, EtatsElements& R);
void EtatsMenuDebut(const EtatProgramme& E, EtatsElements& R);
void EtatsMenuFichier(const EtatProgramme& E, EtatsElements& R);
void EtatsMenuEditer(const EtatProgramme& E, EtatsElements& R);
void EtatsMenuExtraire(const EtatProgramme& E, EtatsElements& R);
void EtatsMenuAfficher(const EtatProgramme& E, EtatsElements& R);
void EtatsMenuAfficherProfesseurs(const EtatProgramme& E, EtatsElements& R);
void EtatsMenuParametres(const EtatProgramme& E, EtatsElements& R);
EtatsElements CalculerEtatsMenus(const EtatProgramme& E);

// The program's state as the idle pass sees it.
EtatProgramme EtatProgrammeCourant();

// "Label|pattern|Label|pattern" dialog filters in the form of the file dialogs.
QString FiltreDialogue(const QString& Filtre);


// Whether a recent base is listed: a missing file is hidden unless its folder (the medium
// holding it) is missing too.
bool BaseRecenteAffichable(const QString& Chemin);
// Whether a recent base can be opened now.
bool BaseRecenteAccessible(const QString& Chemin);

// The autosave interval of the combo index i: (i + 1) x 5 minutes.
constexpr int IntervalleSauvegardeMs(int Index) { return Index * 300000 + 300000; }

// The "Afficher" tags: area x 100 + page x 10 + view.
struct CibleAffichage {
  int Onglet = 0;
  int SousOnglet = 0;  // from 1
  int Vue = 0;
};
CibleAffichage DecoderTagAfficher(int Tag, int DernierSousOnglet);

// What the menus ask of the printing, which the shell cannot see: the print command of what
// is on screen, and the printed graphs' form. The program installs it once; until then the
// print command and its tool button stay greyed.
class TInterfaceImpression {
 public:
  virtual ~TInterfaceImpression() = default;
  virtual void ImprimerAffichage() {}
  virtual void AfficherImpressionGraphe() {}
};
// The installed implementation; nullptr takes it away.
void FixerInterfaceImpression(TInterfaceImpression* Interface);
TInterfaceImpression* InterfaceImpression();

// The tool bar's text measures at the screen's present resolution and its band, as work for
// another thread while the forms are built.
std::function<void()> PreparationBarreOutils();
// Its glyphs, which take no font, from any thread.
void DessinerGlyphesBarreOutils();

class TFicheMenus : public QWidget {
 public:
  explicit TFicheMenus(QWidget* Parent = nullptr);

  QList<QMenu*> MenuDebut;
  QList<QMenu*> MenuCharge;
  QMenu* PopupReouvrir;
  TVekPanel* SpeedPanel;
  TVekPanel* PanelCommandes;
  TVekPanel* PanelDonnees;
  TVekSpeedButton *OpenBtn, *ReouvreBtn, *RechercheBtn, *SaveBtn, *PrintBtn, *ExitBtn;
  TVekSpeedButton *BtnDesactiverSauvegardeAutomatique, *BtnActiverSauvegardeAutomatique;
  QComboBox* ComboIntervalle;
  std::array<TVekSpeedButton*, 6> BtnAff{};  // 1 BtnAffDonnees ... 5 BtnAffBulletins
  QTimer* TimerSauvegarde;

  // Every item of the three menus by its name (sub-menus by the name of their item).
  QAction* Element(const QString& Nom) const { return Elements.value(Nom); }
  // Whether the command of an item exists in this build (an item without one stays greyed).
  bool CommandeConstruite(const QString& Nom) const;
  // A control of the tool bar by its name.
  QWidget* Controle(const QString& Nom) const;

  // One idle pass.
  void GererInactivite();
  // What every command of the menus and the tool bar, and the window's close, does first: a
  // running entry is ended as Entrée ends it, and the command runs once the entry has handed its
  // value back (at the next idle pass); a value refused (its message shown) drops the command.
  // Without a running entry the command runs at once.
  void ExecuterApresEdition(std::function<void()> Commande);

  void MettreAJourBarreOutils();
  void MettreAJourMenuDebut();
  void MettreAJourMenuFichier();
  void MettreAJourMenuEditer();
  void MettreAJourMenuExtraire();
  void MettreAJourMenuAfficher();
  void MettreAJourMenuAfficherProfesseurs();
  void MettreAJourMenuParametres();

  void MettreAJourBasesRecentes();
  // The automatic-save settings applied to the interval box and the timer.
  void AppliquerSauvegardeAuto();
  void AfficherBaseRecente(int n, const QString& Chemin);

  // Commands (the sender is the item or button).
  void CmdNouvelleBaseClick(QObject* Sender);
  void CmdChargerBaseClick(QObject* Sender);
  void RechargerBaseNumeroClick(QObject* Sender);
  void CmdEnregistrerClick(QObject* Sender);
  void CmdEnregistrerSousClick(QObject* Sender);
  void CmdGenererCopieProfClick(QObject* Sender);
  void CmdImporterCopieProfClick(QObject* Sender);
  void CmdConstruireDepuisGEPClick(QObject* Sender);
  void CmdImporterAbsencesGEPClick(QObject* Sender);
  // Students of a GEP export folder added to the open base.
  void CmdImporterElevesGEPClick(QObject* Sender);
  void CmdCreerDepuisVEKClick(QObject* Sender);
  void ArchiveClick(QObject* Sender);
  void CmdImporterASCIIClick(QObject* Sender);
  void CmdChangerMotDePasseClick(QObject* Sender);
  void CmdQuitterClick(QObject* Sender);
  void AproposClick(QObject* Sender);
  void CmdAppreciationsClick(QObject* Sender);
  void MenuAfficherClick(QObject* Sender);
  // A command of the current resource list, found by the item's name.
  void CmdListeRessourceClick(QObject* Sender);
  // A command of the current area, by the item's name.
  void CmdZoneClick(QObject* Sender);
  // "E&xtraire": the three commands of the teacher, class or group list by item name, the
  // teaching team, the equivalences and the assignment list's extraction.
  void CmdExtractionListeClick(QObject* Sender);
  void CmdExtraireEquipePedaClick(QObject* Sender);
  void CmdExtraireParMetaMatiereClick(QObject* Sender);
  void CmdDefinirExtractionClick(QObject* Sender);
  // The "Paramètres" items: the settings dialog on the tab of the item's tag less 1.
  void CmdParametresClick(QObject* Sender);
  void RechercherunebaseClick(QObject* Sender);
  // "&PREFERENCES..." (Tag 0), "Généralités" (1), "Autorisations" (2).
  void CmdPreferencesClick(QObject* Sender);
  void PermuterOngletParBouton(QObject* Sender);
  void ReouvreBtnClick(QObject* Sender);
  // "&Imprimer" and its tool button: the class-results graphs go to their own print form,
  // anything else to the print command.
  void CmdImpressionContexteClick(QObject* Sender);
  void SauvegarderBase();
  void BtnActiverDesactiverSauvegardeClick(QObject* Sender);
  void ComboIntervalleChange(int Index);

  // The main window's geometry as last written to the settings.
  QRect GeometrieFenetre;
  bool MaximiseeEcrite = false;

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  void PlacerPanelDonnees();
  void CreerMenus();
  void CreerBarreOutils();
  void Appliquer(const EtatsElements& Etats);
  QHash<QString, QAction*> Elements;
  // The command waiting for the end of the entry it ended, and the automatic save that came
  // while an entry ran.
  std::function<void()> CommandeApresEdition;
  bool SauvegardeAutoEnAttente = false;
};

extern TFicheMenus* FicheMenus;

// The shell interface of the main window, the menus and the password dialogs, which the
// program installs at start-up.
TInterfaceShell& InterfaceShellFenetres();
