// What the base file and its side files need of the main window, the menus form, the
// password dialogs and the data-exchange screens: one interface, installed once by the
// program at start-up (tests install a scripted one). Until then the defaults below apply
// (no window, refusals).
#pragma once

#include "Interaction.h"
#include "VclFichi.h"

#include "ChaineCourte.h"
#include "Cryptage.h"
#include "Dates.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct TypeListesCopie;
enum class EtapeSauvegarde;

class TInterfaceShell {
 public:
  virtual ~TInterfaceShell() = default;
  // Rebuilds the main window's caption (default: nothing).
  virtual void MettreAJourTitre() {}
  // Rebuilds the recent-base menu entries (default: nothing).
  virtual void MettreAJourBasesRecentes() {}
  // Teacher login dialog; on acceptance ProfesseurCourant designates the teacher (default: refused).
  virtual bool SaisirMotDePasseProfesseur() { return false; }
  // "Saisie du mot de passe initial", checked against teacher record 1 (default: refused).
  virtual bool SaisirMotDePasseInitial() { return false; }
  // The establishment password of the program's settings (default: the empty password's block).
  virtual void LireMotDePasseEtablissement(TypeMotDePasseCode& Bloc);
  // Whether a block holds the establishment password given at the entry (default: none was given).
  virtual bool BlocDuMotDePasseEtablissement(const TypeMotDePasseCode& Bloc) { return false; }
  // The save dialog: folder and name proposed, the chosen path; false when cancelled (default: cancelled).
  virtual bool ChoisirFichierEnregistrement(const QString& Dossier, const QString& Nom, QString& Chemin) { return false; }
  // The open dialog: initial folder, proposed name, filter (dialog form), index of the chosen
  // filter from 1, multiple selection; the chosen files. False when cancelled (default: cancelled).
  virtual bool ChoisirFichiersOuverture(const QString& Dossier, const QString& Nom, const QString& Filtre,
                                        int IndexFiltre, bool Multiple, QStringList& Chemins) {
    return false;
  }
  // Whether the Shift key is held (default: no).
  virtual bool ShiftEnfonce() { return false; }
  // Whether the application is the active one (default: yes).
  virtual bool ApplicationActive() { return true; }
  // The menus form applies the automatic-save settings to its timer (default: nothing).
  virtual void AppliquerSauvegardeAuto() {}
  // The student list takes the sort column names (default: nothing).
  virtual void AppliquerColonnesListeEleves() {}
  // The teachers selected in the teacher list, record numbers (default: none).
  virtual std::vector<uint32_t> ProfesseursSelectionnes() { return {}; }
  // Refreshes the teacher list, its selection kept (default: nothing).
  virtual void RafraichirListeProfesseurs() {}
  // Teacher copies: the folder chooser (default: the folder proposed), the progress window
  // and the merge report ("Fusion terminée"; default: no regeneration).
  virtual void ChoisirRepertoireCopies(QString& Dossier) {}
  virtual void PreparerProgression(int32_t Nombre) {}
  virtual void AfficherProfesseurEnCours(const QString& Nom) {}
  virtual void MasquerProgression() {}
  virtual void InitialiserBilanFusion();
  virtual void AfficherBilanFusion(const QString& NomBase, bool& Oui) { Oui = false; }
  // What a teacher's copy holds (default: CollecterDonneesProfesseur).
  virtual void CollecterDonneesProfesseur(TypeListesCopie& Listes);
  // The settings screen's calendar grid: its first Monday shown (default: that of the month tab shown).
  virtual TypeDate PremierLundiGrille();
  // Each step of a save as it is passed (default: nothing; a test stops the save there as a crash would).
  virtual void PointDArretSauvegarde(EtapeSauvegarde Etape) {}
};

// The installed implementation; nullptr puts back the defaults.
void FixerInterfaceShell(TInterfaceShell* Interface);
TInterfaceShell& InterfaceShell();

// The calls of the model, through the installed interface.
void MettreAJourTitre();
void MettreAJourBasesRecentes();
bool SaisirMotDePasseProfesseur();
bool SaisirMotDePasseInitial();
void LireMotDePasseEtablissement(TypeMotDePasseCode& Bloc);
bool BlocDuMotDePasseEtablissement(const TypeMotDePasseCode& Bloc);
bool ChoisirFichierEnregistrement(const QString& Dossier, const QString& Nom, QString& Chemin);
bool ShiftEnfonce();
bool ApplicationActive();
void AppliquerSauvegardeAuto();
void AppliquerColonnesListeEleves();
std::vector<uint32_t> ProfesseursSelectionnes();
void RafraichirListeProfesseurs();
void ChoisirRepertoireCopies(QString& Dossier);
void PreparerProgression(int32_t Nombre);
void AfficherProfesseurEnCours(const QString& Nom);
void MasquerProgression();
void InitialiserBilanFusion();
void AfficherBilanFusion(const QString& NomBase, bool& Oui);

// The open base and its state since the last automatic save.
extern TFichier FichierKAL;
extern TFichier FichierSauvegarde;
// NomBaseSansGeneration of the open base's file name; the side files are named after it.
extern QString NomBase;

// The text that stands for an empty password in every password block.
constexpr std::string_view MotDePasseVide = "\x01VIDE\x01VIDE\x01\x01";
static_assert(MotDePasseVide.size() == 12);


// The program's folder for side files, automatic saves and backups of removable media:
// RepertoireExecutable(), unless a folder has been fixed (tests).
QString RepertoireProgramme();
void FixerRepertoireProgramme(const QString& Dossier);

// Automatic saving: on/off and the interval index i ((i + 1) x 5 minutes); the menus form
// applies them to its timer through AppliquerSauvegardeAuto (default: nothing).
extern bool SauvegardeAutoActive;
extern uint16_t IntervalleSauvegardeAuto;
void InitialiserSauvegardeAuto();

// Display settings kept in the ".cfg" side file.
extern bool MasquerEcartis;
extern bool DevoirsEnOrdreChronologique;
// Shows or hides the Ecartis tab; a change marks the base modified (the setting is kept with it).
void ModifierMasquerEcartis(bool Masquer);
extern std::array<ChaineCourte<30>, 6> NomsColonnesTri;

// Text import options kept in the ".cfg" side file.
extern uint16_t SeparateurImport;
extern uint16_t OptionImport;
void InitialiserOptionsImport();

// The resource list shown (2: teachers).
extern uint8_t ListeRessourceCourante;

// The areas, by place.
enum : uint8_t { OngletAucun = 0, OngletRessources = 1, OngletServices = 2, OngletNotes = 3, OngletResultats = 4, OngletBulletins = 5 };

