/*
 * Holds the settings and the replaceable callbacks through which the base's code reaches the user
 * interface. Each callback starts with a callable default, because calling an empty std::function
 * would throw; replacing one with an empty function loses that guarantee. The two Initialiser
 * functions put their settings back to the starting values.
 */
#include "KalShell.h"

#include "KalCorrespondances.h"

TFichier FichierKAL;
TFichier FichierSauvegarde;
QString NomBase;

std::function<void()> MettreAJourTitre = [] {};
std::function<void()> MettreAJourBasesRecentes = [] {};
std::function<bool()> SaisirMotDePasseProfesseur = [] { return false; };
std::function<bool()> SaisirMotDePasseInitial = [] { return false; };
std::function<void(TypeMotDePasseCode&)> LireMotDePasseEtablissement = [](TypeMotDePasseCode& Bloc) {
  // Encoded once, on the first call, then copied into the caller's block on later calls.
  static const TypeMotDePasseCode vide = [] {
    TypeMotDePasseCode b{};
    CoderMotDePasse(MotDePasseVide, b);
    return b;
  }();
  Bloc = vide;
};
std::function<bool(const QString&, const QString&, QString&)> ChoisirFichierEnregistrement =
    [](const QString&, const QString&, QString&) { return false; };
std::function<bool()> ShiftEnfonce = [] { return false; };
std::function<bool()> ApplicationActive = [] { return true; };


namespace {
// A function-local static is built on first use, so it is ready even if called while other globals
// are being initialised.
QString& RepertoireFixe() {
  static QString dossier;
  return dossier;
}
}  // namespace

QString RepertoireProgramme() { return RepertoireFixe().isEmpty() ? RepertoireExecutable() : RepertoireFixe(); }

// An empty folder cancels the fixed one, and RepertoireProgramme returns to the executable's
// folder.
void FixerRepertoireProgramme(const QString& Dossier) { RepertoireFixe() = Dossier; }

bool SauvegardeAutoActive = true;
uint16_t IntervalleSauvegardeAuto = 2;
std::function<void()> AppliquerSauvegardeAuto = [] {};

void InitialiserSauvegardeAuto() {
  SauvegardeAutoActive = true;
  IntervalleSauvegardeAuto = 2;
  // Called last, so that the callback sees the restored values: on, with index 2, that is (2 + 1)
  // x 5 = 15 minutes.
  AppliquerSauvegardeAuto();
}

bool MasquerEcartis = false;
bool DevoirsEnOrdreChronologique = false;
std::array<ChaineCourte<30>, 6> NomsColonnesTri = {};
std::function<void()> AppliquerColonnesListeEleves = [] {};

uint16_t SeparateurImport = '\t';
uint16_t OptionImport = 0;

void InitialiserOptionsImport() {
  SeparateurImport = '\t';
  OptionImport = 0;
}

uint8_t ListeRessourceCourante = 0;
std::function<std::vector<uint32_t>()> ProfesseursSelectionnes = [] { return std::vector<uint32_t>(); };
std::function<void()> RafraichirListeProfesseurs = [] {};

std::function<void(QString&)> ChoisirRepertoireCopies = [](QString&) {};
std::function<void(int32_t)> PreparerProgression = [](int32_t) {};
std::function<void(const QString&)> AfficherProfesseurEnCours = [](const QString&) {};
std::function<void()> InitialiserBilanFusion = [] { BilanFusion = TypeBilanFusion{}; };
// Sets the answer to false, so a value left by the caller cannot pass for a yes.
std::function<void(const QString&, bool&)> AfficherBilanFusion = [](const QString&, bool& Oui) { Oui = false; };
std::function<void()> MarquerDonneesProfesseur = [] {};
