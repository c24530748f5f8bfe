/*
 * Passes the model's requests for windows, dialogs and settings on to one replaceable object, and
 * defines the globals that describe the open base and its options. The free functions read
 * ShellCourant at each call, so a newly installed implementation serves from the next call on.
 * Default behaviour too long for the class declaration is written out here, and the option groups
 * have a function that puts back their starting values.
 */
#include "KalShell.h"

#include "KalCorrespondances.h"
#include "KalDonneesProfesseur.h"
#include "KalFichier.h"
#include "KalJourFerie.h"

TFichier FichierKAL;
TFichier FichierSauvegarde;
QString NomBase;

namespace {
TInterfaceShell ShellParDefaut;
// Not null at any time: FixerInterfaceShell replaces a null argument by ShellParDefaut, which is
// why the forwarding functions use it without a test. The installed object is not owned and must
// outlive its installation.
TInterfaceShell* ShellCourant = &ShellParDefaut;
}  // namespace

void TInterfaceShell::LireMotDePasseEtablissement(TypeMotDePasseCode& Bloc) {
  // The empty password is encoded once, at the first call; later calls copy the same block.
  static const TypeMotDePasseCode vide = [] {
    TypeMotDePasseCode b{};
    CoderMotDePasse(MotDePasseVide, b);
    return b;
  }();
  Bloc = vide;
}

void TInterfaceShell::InitialiserBilanFusion() { BilanFusion = TypeBilanFusion{}; }

// The leading :: selects the free function; without it the member would call itself without end.
void TInterfaceShell::CollecterDonneesProfesseur(TypeListesCopie& Listes) { ::CollecterDonneesProfesseur(Listes); }

TypeDate TInterfaceShell::PremierLundiGrille() { return PremierLundiDuMois(DebutAnneeScolaire, MoisCalendrierCourant); }

void FixerInterfaceShell(TInterfaceShell* Interface) { ShellCourant = Interface ? Interface : &ShellParDefaut; }

TInterfaceShell& InterfaceShell() { return *ShellCourant; }

void MettreAJourTitre() { ShellCourant->MettreAJourTitre(); }
void MettreAJourBasesRecentes() { ShellCourant->MettreAJourBasesRecentes(); }
bool SaisirMotDePasseProfesseur() { return ShellCourant->SaisirMotDePasseProfesseur(); }
bool SaisirMotDePasseInitial() { return ShellCourant->SaisirMotDePasseInitial(); }
void LireMotDePasseEtablissement(TypeMotDePasseCode& Bloc) { ShellCourant->LireMotDePasseEtablissement(Bloc); }
bool BlocDuMotDePasseEtablissement(const TypeMotDePasseCode& Bloc) {
  return ShellCourant->BlocDuMotDePasseEtablissement(Bloc);
}
bool ChoisirFichierEnregistrement(const QString& Dossier, const QString& Nom, QString& Chemin) {
  return ShellCourant->ChoisirFichierEnregistrement(Dossier, Nom, Chemin);
}
bool ShiftEnfonce() { return ShellCourant->ShiftEnfonce(); }
bool ApplicationActive() { return ShellCourant->ApplicationActive(); }
void AppliquerSauvegardeAuto() { ShellCourant->AppliquerSauvegardeAuto(); }
void AppliquerColonnesListeEleves() { ShellCourant->AppliquerColonnesListeEleves(); }
std::vector<uint32_t> ProfesseursSelectionnes() { return ShellCourant->ProfesseursSelectionnes(); }
void RafraichirListeProfesseurs() { ShellCourant->RafraichirListeProfesseurs(); }
void ChoisirRepertoireCopies(QString& Dossier) { ShellCourant->ChoisirRepertoireCopies(Dossier); }
void PreparerProgression(int32_t Nombre) { ShellCourant->PreparerProgression(Nombre); }
void AfficherProfesseurEnCours(const QString& Nom) { ShellCourant->AfficherProfesseurEnCours(Nom); }
void MasquerProgression() { ShellCourant->MasquerProgression(); }
void InitialiserBilanFusion() { ShellCourant->InitialiserBilanFusion(); }
void AfficherBilanFusion(const QString& NomBase, bool& Oui) { ShellCourant->AfficherBilanFusion(NomBase, Oui); }

namespace {
QString& RepertoireFixe() {
  static QString dossier;
  return dossier;
}
}  // namespace

// Fixing an empty folder therefore brings back RepertoireExecutable().
QString RepertoireProgramme() { return RepertoireFixe().isEmpty() ? RepertoireExecutable() : RepertoireFixe(); }

void FixerRepertoireProgramme(const QString& Dossier) { RepertoireFixe() = Dossier; }

bool SauvegardeAutoActive = true;
// Index 2 gives (2 + 1) x 5 = 15 minutes.
uint16_t IntervalleSauvegardeAuto = 2;

void InitialiserSauvegardeAuto() {
  SauvegardeAutoActive = true;
  IntervalleSauvegardeAuto = 2;
  // Called last, because the shell applies the two values just set.
  AppliquerSauvegardeAuto();
}

bool MasquerEcartis = false;
bool DevoirsEnOrdreChronologique = false;

void ModifierMasquerEcartis(bool Masquer) {
  // Setting the same value again must not mark the base as modified.
  if (MasquerEcartis == Masquer) return;
  EditionBase edition;
  MasquerEcartis = Masquer;
  edition.Valider();
}
std::array<ChaineCourte<30>, 6> NomsColonnesTri = {};

uint16_t SeparateurImport = '\t';
uint16_t OptionImport = 0;

void InitialiserOptionsImport() {
  SeparateurImport = '\t';
  OptionImport = 0;
}

uint8_t ListeRessourceCourante = 0;
