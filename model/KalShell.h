// What the base file and its side files need of the main window, the menus form, the
// password dialogs and the data-exchange screens. Each is a global or a function that the
// shell sets when it starts; until then the defaults below apply (no window, refusals).
#pragma once

#include "Interaction.h"
#include "VclFichi.h"

#include "ChaineCourte.h"
#include "Cryptage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The open base and its state since the last automatic save.
extern TFichier FichierKAL;
extern TFichier FichierSauvegarde;
// NomBaseSansGeneration of the open base's file name; the side files are named after it.
extern QString NomBase;

// Rebuilds the main window's caption (default: nothing).
extern std::function<void()> MettreAJourTitre;
// Rebuilds the recent-base menu entries (default: nothing).
extern std::function<void()> MettreAJourBasesRecentes;
// Teacher login dialog; on acceptance ProfesseurCourant designates the teacher (default: refused).
extern std::function<bool()> SaisirMotDePasseProfesseur;
// "Saisie du mot de passe initial", checked against teacher record 1 (default: refused).
extern std::function<bool()> SaisirMotDePasseInitial;
// The establishment password of the program's settings (default: the empty password's block).
extern std::function<void(TypeMotDePasseCode&)> LireMotDePasseEtablissement;
// The save dialog: folder and name proposed, the chosen path; false when cancelled (default: cancelled).
extern std::function<bool(const QString& Dossier, const QString& Nom, QString& Chemin)> ChoisirFichierEnregistrement;
// Whether the Shift key is held (default: no).
extern std::function<bool()> ShiftEnfonce;
// Whether the application is the active one (default: yes).
extern std::function<bool()> ApplicationActive;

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
extern std::function<void()> AppliquerSauvegardeAuto;
void InitialiserSauvegardeAuto();

// Display settings kept in the ".cfg" side file.
extern bool MasquerEcartis;
extern bool DevoirsEnOrdreChronologique;
extern std::array<ChaineCourte<30>, 6> NomsColonnesTri;
extern std::function<void()> AppliquerColonnesListeEleves;

// Text import options kept in the ".cfg" side file.
extern uint16_t SeparateurImport;
extern uint16_t OptionImport;
void InitialiserOptionsImport();

// The resource list shown (2: teachers) and the teachers selected in it (record numbers).
extern uint8_t ListeRessourceCourante;
extern std::function<std::vector<uint32_t>()> ProfesseursSelectionnes;
// Refreshes the teacher list, its selection kept (default: nothing).
extern std::function<void()> RafraichirListeProfesseurs;

// Teacher copies: the folder chooser (default: the folder proposed), the progress window,
// the merge report ("Fusion terminée"; default: no regeneration) and the marking of a
// logged-in teacher's own data.
extern std::function<void(QString& Dossier)> ChoisirRepertoireCopies;
extern std::function<void(int32_t Nombre)> PreparerProgression;
extern std::function<void(const QString& Nom)> AfficherProfesseurEnCours;
extern std::function<void()> InitialiserBilanFusion;
extern std::function<void(const QString& NomBase, bool& Oui)> AfficherBilanFusion;
extern std::function<void()> MarquerDonneesProfesseur;
