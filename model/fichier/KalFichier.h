// The base file: its header (version, identity, options, calendar, consultation modes,
// counter blocks), the reading and writing of the 43 sections, and the state of loading.
#pragma once

#include "Flux.h"
#include "KalTables.h"

#include "ChaineCourte.h"
#include "Cryptage.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <span>
#include <vector>

// State of the open base.
extern bool EchecChargement;
extern bool RefusChargement;
// The merge under way was stopped by the user after its sections began to be read.
extern bool FusionInterrompue;
extern bool ModeConversion;
extern bool ModeCopieProfesseur;
extern bool EstCopieProfesseur;
extern bool EntreeEnseignant;
extern uint32_t IdentifiantProprietaire;

// Identity and options stored in the header.
extern uint16_t IdentifiantBase;
extern uint16_t IdentifiantBaseCopie;  // the copy's, while a copy is merged
extern ChaineCourte<40> NomBaseOrigine;
extern uint16_t AutoriserImprBulletin;
extern uint16_t NomFichierDOS;
extern uint16_t MasquerAutresProfs;
extern uint16_t MoyenneParSousMatiere;
extern uint16_t AutoriserEditionOrientation;
extern ChaineCourte<12> AnneeScolaire;
// Stores Valeur in one of the options above; true, and the base marked modified, when it changed.
bool ModifierOptionBase(uint16_t& Option, uint16_t Valeur);

// Settings of the application shell that the header only carries.
constexpr std::size_t TailleEnTeteDocuments = 624;
extern std::array<uint8_t, TailleEnTeteDocuments> EnTeteDocuments;
// The header of printed documents of a new base: the logo box, no logo file, the text the
// establishment's name alone.
void InitialiserEnTeteDocuments();

// The layout of EnTeteDocuments (strings: a length byte then Windows-1252 characters).
#pragma pack(push, 1)
struct TypeEnTeteDocuments {
  uint8_t AfficherLogo;
  ChaineCourte<200> CheminLogo;
  uint8_t Remplissage1[2];
  int32_t LargeurLogo;  // in units of a 252 x 84 box
  int32_t HauteurLogo;
  uint8_t AfficherTexte;
  uint8_t GarderProportions;
  uint8_t TexteADroite;  // 0: below the logo
  ChaineCourte<50> Lignes[5];
  uint8_t LignesInutilisees[5];
  ChaineCourte<50> Police1;  // line 1
  ChaineCourte<50> Police2;  // lines 2 to 5
  uint8_t Remplissage2;
  int16_t Tailles[5];  // points, 6 to 14
  int16_t Styles[5];   // 0 normal, 1 italic, 2 bold, 3 bold italic
  uint8_t Reserve[22];
  uint8_t Alignement;  // 0 left, 1 centred, 2 right
  uint8_t Remplissage3[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeEnTeteDocuments) == TailleEnTeteDocuments);
static_assert(offsetof(TypeEnTeteDocuments, LargeurLogo) == 204);
static_assert(offsetof(TypeEnTeteDocuments, Lignes) == 215);
static_assert(offsetof(TypeEnTeteDocuments, Police1) == 475);
static_assert(offsetof(TypeEnTeteDocuments, Tailles) == 578);
static_assert(offsetof(TypeEnTeteDocuments, Styles) == 588);
static_assert(offsetof(TypeEnTeteDocuments, Alignement) == 620);

// The header as stored, its sizes, styles, alignment and strings brought into their ranges.
TypeEnTeteDocuments LireEnTeteDocuments();
void NormaliserEnTeteDocuments(TypeEnTeteDocuments& EnTete);
// Stores the header; a change marks the base modified.
void ModifierEnTeteDocuments(const TypeEnTeteDocuments& EnTete);
// Line Ligne (0 to 4) as printed: a sample line of an older base is left out, its first line
// replaced by the establishment's name.
QString LigneEnTeteImprimee(const TypeEnTeteDocuments& EnTete, std::size_t Ligne);
// After the establishment's name changed from AncienNom: the header's first line follows it
// while it is empty, a sample or the former name.
void SuivreNomEtablissementEnTete(const QString& AncienNom);
// Where the base's logo is copied: "logo-<IdentifiantBase>.bmp" in the program's folder.
QString CheminLogoBase();
// The school-year text, cut to 12 characters; a change marks the base modified.
void ModifierAnneeScolaire(const QString& Texte);

#pragma pack(push, 1)
struct TypeDroitsConsultation {
  uint8_t DonneesEleves;
  uint8_t Absences;
  uint8_t Ecartis;
  uint8_t Bulletins;
  uint8_t Impressions;
  uint8_t ImpressionBulletins;
  uint8_t Reserve[3];
};
struct TypeModeConsultation {
  TypeMotDePasseCode MotDePasse;
  TypeDroitsConsultation Droits;
};
#pragma pack(pop)
static_assert(sizeof(TypeDroitsConsultation) == 9);
static_assert(sizeof(TypeModeConsultation) == 25);
extern std::array<TypeModeConsultation, 2> ModesConsultation;
// The rights of the session (all granted until a consultation mode is entered).
extern TypeDroitsConsultation DroitsConsultation;
// Both modes with the no-password block; mode 1 allows everything, mode 2 nothing.
void InitialiserModesConsultation();
// Stores both modes; a change marks the base modified.
void ModifierModesConsultation(const std::array<TypeModeConsultation, 2>& Modes);

constexpr int64_t TailleEnteteBase = 1682;

// Error bits of an examination (examenSeul).
enum : uint32_t { ErreurEnteteIllisible = 1, ErreurVersionRecente = 2 };

// A file the reader refuses as damaged, with the reason told to the user under "Chargement
// Impossible" (what() is that reason, UTF-8).
class EBaseEndommagee : public EReadVekError {
 public:
  using EReadVekError::EReadVekError;
};

// Whether a release ever wrote a base of that version: 1.0.x.x, or 1.1.x.x up to the current
// one. Any other header (a file of zeros reads as 0.0.0.0) is damage, not an old base.
bool VersionBaseConnue(const VersionBase& Version);
// After the last section: bytes left over mean the file is not the base it describes
// (EBaseEndommagee).
void VerifierFinBase(const TFluxLecture& Flux);
// The reason told for a file longer than the base it describes.
QString RaisonOctetsEnTrop(uint64_t Octets);
// After the header of a file of the current layout: the size its counts give to the file; -1
// for an older layout (its records have sizes of their own), -2 for a negative count.
int64_t TailleAnnoncee(const ContexteLecture& Contexte);

// Reads everything before the sections, the version into Contexte (whose Fusion says whether
// the header is a merged copy's). False when the base cannot be read (EchecChargement is then
// set and, unless ExamenSeul, the user told why).
bool LireEnteteBase(TFluxLecture& Flux, ContexteLecture& Contexte, bool ExamenSeul, uint32_t& Erreurs);
void EcrireEnteteBase(TFluxEcriture& Flux);
// Writes the header and the 43 sections; a write error of the device ends the writing silently.
void EcrireTablesBase(TFluxEcriture& Flux);
// Reads the 43 sections. False, with the tables freed and the user told, when the base cannot be read.
bool LireTablesBase(TFluxLecture& Flux, const ContexteLecture& Contexte);
// The 43 sections alone, each after the conversions that precede it; a section that cannot be
// stored raises EReadVekError.
void LireSectionsBase(TFluxLecture& Flux, const ContexteLecture& Contexte);
// One section of n records, after the conversions that precede it.
void LireSection(TFluxLecture& Flux, int32_t Section, int32_t n, const ContexteLecture& Contexte);
int64_t TailleBasePrevue();

// After every record read: abandons the load when it has failed or the engine refused, or when
// the section being read has dropped far more records than it keeps.
void VerifierLecture();
// The last check alone, for a reader between two records it keeps none of; GardesEnAttente:
// the records it kept that are not in the table yet.
void VerifierSectionLue(uint64_t GardesEnAttente = 0);

// Marks the base modified: FichierKAL and FichierSauvegarde, then the caption (a test may
// install its own marking). Model operations mark through an EditionBase; inside one, this
// is a commit of the innermost edit.
using FonctionMarquage = void (*)();
void FixerMarquageBase(FonctionMarquage Fonction);
void MarquerBaseModifiee();

// One edit of the base by a model operation: the base is marked modified once, when the
// outermost edit ends, if an edit inside it was committed (Valider); a refused or abandoned
// edit marks nothing. The tables have no rollback: what an inner edit committed stays
// written, so it is marked even when an outer edit is abandoned.
class EditionBase {
 public:
  EditionBase();
  ~EditionBase();
  EditionBase(const EditionBase&) = delete;
  EditionBase& operator=(const EditionBase&) = delete;
  void Valider();
};

// Runs Etapes as one edit of the base: the operations inside mark it once, at the end; Etapes
// returns whether the edit is committed even when none of them wrote. For the model only: it
// marks whatever its steps did.
void EnUneEdition(const std::function<bool()>& Etapes);

// Runs Etapes as one edit that commits nothing of its own: the base is marked once, at the end,
// only when an operation inside changed a stored value.
void GrouperEcritures(const std::function<void()>& Etapes);

// For a model write that does not mark on its own: a stored value it changed commits the edit
// in progress; outside an edit nothing is marked.
void ValiderEditionEnCours();

// While one lives, edits mark nothing: the tables edited are not the open base's (a file is
// being checked), or what is written is the default rows every read adds again.
class MarquageSuspendu {
 public:
  MarquageSuspendu();
  ~MarquageSuspendu();
  MarquageSuspendu(const MarquageSuspendu&) = delete;
  MarquageSuspendu& operator=(const MarquageSuspendu&) = delete;

 private:
  bool Validee;
};

// School-year label computed from the first day of the school year.
void TexteAnneeScolaire(QString& Texte);

// ---- Life cycle of the open base ----

extern bool MessageConversion;

// The file name of a path or of a name read from a file: any folder part, "." and ".."
// dropped, so that it can only name a file inside the folder it is joined to.
QString NomFichierSimple(const QString& Nom);

void InitialiserEnteteBase();
// Refused (false, nothing changed) for a user who works as a teacher: a new base would make
// him its head of establishment.
bool NouvelleBase();
// The new base filled in is loaded under Nom (in Repertoire when given), modified: it has
// never been written.
void ChargerNouvelleBase(const QString& Nom, const QString& Repertoire = QString());
// Opens a base (merge mode: reads a teacher copy into the open base). True when loaded.
bool OuvrirBase(const QString& Chemin);
// The first argument that does not start with "-" is opened as a base.
void OuvrirBaseLigneCommande(const QStringList& Arguments);
// The passes after the sections are read: the default rows, then the conversions after the reading.
void ApresLectureBase(const ContexteLecture& Contexte);

// The conversions of a base being read, in one table in the order they run. A step runs at its
// moment for a base older than its version (AnterieureA), or, when EnConversion, for every base
// read with the conversions forced; Fusion restricts it to a school base or to a merged copy.
enum class MomentConversion { AvantSections, AvantSection, ApresLecture };
enum class FusionConversion { Toujours, HorsFusion, EnFusion };
struct EtapeConversion {
  const char* Nom;
  VersionBase AnterieureA;
  bool EnConversion;
  FusionConversion Fusion;
  MomentConversion Moment;
  int32_t Section;  // AvantSection: the section it comes before
  void (*Executer)();
};
// AnterieureA of a step for every base, and of a step for no base by its version.
constexpr VersionBase ToutesLesVersions{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
constexpr VersionBase AucuneVersion{0, 0, 0, 0};
std::span<const EtapeConversion> EtapesConversion();
bool EtapeAExecuter(const EtapeConversion& Etape, const ContexteLecture& Contexte);
// The steps of Etapes due at Moment (and before Section), in table order.
void ExecuterEtapesConversion(std::span<const EtapeConversion> Etapes, MomentConversion Moment, int32_t Section,
                              const ContexteLecture& Contexte);
void EnregistrerBase();
void EnregistrerBaseSous();
// True when the base was written to Chemin.
bool EcrireBase(const QString& Chemin, bool SauvegardeAuto);
void SauvegardeAutomatique();
QString NomSauvegardeAutomatique();
// Whether a file name is that of a save's temporary file (in the folder of the base saved).
bool EstTemporaireDeSauvegarde(const QString& NomFichier);
// Removes from Dossier the temporary files, and the provisional names of the backup named
// Sauvegarde (a file name in Dossier, none when empty), that no running save holds (each save
// locks its own): those of saves stopped on the way. Only names of exactly the shape a save
// gives, on its user's writable regular files, are taken. The number removed.
int NettoyerTemporairesDeSauvegarde(const QString& Dossier, const QString& Sauvegarde = QString());
// Where the previous version of a base goes when it is replaced.
QString NomSauvegardeBase(const QString& Chemin);
// The advice to open the previous version of the damaged base at Chemin, as a line of its own;
// empty when the base has no previous version to open.
QString ConseilSauvegardeBase(const QString& Chemin);
bool DemanderEnregistrement();
bool FermerBase();
void LibererBase();
QString NomBaseSansGeneration(const QString& Nom);

// Whether bytes written as a base would open: the reader's own reading of the header and the 43
// sections, with nothing left over, into tables of its own. The open base's tables and the
// state a read sets are put aside meanwhile and put back.
bool BaseRelisible(const uint8_t* Octets, std::size_t Taille);
bool BaseRelisible(TFluxLecture& Flux);
// Whether the file at Chemin would open as a base, by the same reading; the open base untouched.
bool FichierBaseLisible(const QString& Chemin);
// What the open's check of its header makes of a file of TailleFichier bytes beginning with
// Debut (Taille bytes, the header's at least): no base's header (not a version a release wrote,
// a header that does not read whole), a base of a newer version, a base whose size its counts
// belie (in the current layout the size they give, in an older one more than they allow), or a
// base whose sections are to be read. Nothing shown; the open base untouched.
enum class EnTeteDeBase { Aucune, VersionRecente, TailleIncoherente, Valide };
EnTeteDeBase ExaminerEnTeteDeBase(const uint8_t* Debut, std::size_t Taille, uint64_t TailleFichier);

// The open base as its file would hold it, and the base put back from such an image (its
// file state and current teacher kept); false, with no base loaded, when it cannot be read.
OctetsBruts ImageBase();
bool RestaurerImageBase(std::span<const uint8_t> Image);

// The open base as an import found it, put back whole when the import does not reach Valider
// (an error left it): its tables and settings, its file name and its modified marks. With no
// base open before, what the import left is freed. An import into the open base keeps a journal
// of the records it writes and undoes them (Ecritures: it costs what the import changes); one
// that closes the base to build another keeps an image of the whole base (BaseEntiere), put back
// also when the base was closed.
enum class EtendueImport { Ecritures, BaseEntiere };

class GardeBaseImport {
 public:
  explicit GardeBaseImport(EtendueImport Etendue = EtendueImport::Ecritures);
  ~GardeBaseImport();
  void Valider();
  // The base put back now, as the guard's end would; false when that failed (no base is then
  // loaded, EchecChargement set). Nothing is done after Valider or a first Remettre.
  bool Remettre();
  GardeBaseImport(const GardeBaseImport&) = delete;
  GardeBaseImport& operator=(const GardeBaseImport&) = delete;

 private:
  bool Validee = false;
  bool Ouverte = false;
  std::unique_ptr<JournalTables> Journal;
  std::array<void*, NombreSections> Tables{};  // the base's, which the journal follows
  OctetsBruts Image;  // the whole base, or with a journal its header alone
  BlocCompteurs Derniers;
  uint32_t Professeur = 0;
  bool Chargee = false, Modifiee = false, SauvegardeModifiee = false;
  QString Nom, Repertoire, NomDeBase;
};

// The steps of a save, in order, each passed to the shell interface's PointDArretSauvegarde
// (a test can stop the save between two of them as a crash would).
enum class EtapeSauvegarde {
  FichierTemporaireCree,
  FichierTemporaireEcrit,
  FichierTemporaireSurDisque,
  SauvegardeProvisoire,  // the previous file under the provisional name of the backup
  SauvegardeFaite,
  BaseRemplacee
};

// ---- Teacher copies ----

struct InfoCopieProfesseur {
  uint32_t Proprietaire = 0;
  uint32_t Generation = 0;
  QString Chemin;
};
enum : uint32_t {
  ErreurCopieAbsente = 1,
  ErreurCopieVersionRecente = 2,
  ErreurCopieVersionEnseignant = 0x10,
  ErreurCopieAutreBase = 0x20,
  ErreurCopieAutreProfesseur = 0x40,
  // The copy's owner is not a teacher of the open base.
  ErreurCopieProprietaireAbsent = 0x80,
};

extern bool RegenererParDefaut;
extern bool RegenererCopie;

// A file name made from a name the base header keeps (NomBaseOrigine): the header holds it in
// Windows-1252, where a letter it has not became "?". The letters come back from the open file's
// name when part of it is that name; otherwise each "?" is written "_", which every file system
// takes.
QString NomFichierDOrigine(const QString& Enregistre);
// The name of the current teacher's copy without ".tut". His older copies are named alike
// with two other digits in place of the generation number.
QString NomCopieProfesseur();
void GenererCopiesProfesseurs();
bool GenererCopieProfesseur(const QString& Dossier, QString& Nom);
uint32_t NumeroGeneration(const QString& Chemin);
void ExaminerCopieProfesseur(const QString& Chemin, InfoCopieProfesseur& Info, uint32_t& Erreurs);
// True when the copy was merged; a copy that fails halfway leaves the school base as it was.
bool ImporterCopieProfesseur(const QString& Chemin);
