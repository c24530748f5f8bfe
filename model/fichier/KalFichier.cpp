/*
 * Holds the settings of the open base that live outside its tables, reads and writes the base
 * file, and decides when the base counts as modified. A reading goes through LireEnteteBase, which
 * checks the version and fills the settings and the record counts, then LireSectionsBase, which
 * takes the sections in number order by those counts. The conversion steps are chosen by version
 * and by merge, and EcrireTablesBase writes back in the order the readers expect. Read errors
 * travel as EReadVekError and leave EchecChargement set. Changes to the settings pass through
 * EditionBase, whose outermost instance marks the base once.
 */
#include "KalFichier.h"

#include "KalCivilite.h"
#include "KalDevoir.h"
#include "KalEntite.h"
#include "KalJourFerie.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalSequenceAbsence.h"
#include "KalService.h"
#include "KalShell.h"

#include "Interaction.h"
#include "Traduc.h"

#include <QDate>

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

// VerifierLecture throws as long as this is true, so it must be false when a reading starts.
bool EchecChargement = false;
bool RefusChargement = false;
bool FusionInterrompue = false;
bool ModeConversion = false;
bool ModeCopieProfesseur = false;
bool EstCopieProfesseur = false;
bool EntreeEnseignant = false;
uint32_t IdentifiantProprietaire = 0;

uint16_t IdentifiantBase = 0;
uint16_t IdentifiantBaseCopie = 0;
ChaineCourte<40> NomBaseOrigine = {};
uint16_t AutoriserImprBulletin = 0;
uint16_t NomFichierDOS = 0;
uint16_t MasquerAutresProfs = 0;
uint16_t MoyenneParSousMatiere = 0;
uint16_t AutoriserEditionOrientation = 0;
ChaineCourte<12> AnneeScolaire = {};
// The document header as the raw bytes of the file. LireEnTeteDocuments gives a typed and
// corrected copy; the block itself changes only through a reading, a reset or
// ModifierEnTeteDocuments.
std::array<uint8_t, TailleEnTeteDocuments> EnTeteDocuments = {};
std::array<TypeModeConsultation, 2> ModesConsultation = {};
TypeDroitsConsultation DroitsConsultation = {1, 1, 1, 1, 1, 1, {1, 1, 1}};

// Gives the first mode every right and the second none, both with the coded form of
// MotDePasseVide.
void InitialiserModesConsultation() {
  for (std::size_t n = 0; n < ModesConsultation.size(); ++n) {
    TypeModeConsultation& m = ModesConsultation[n];
    CoderMotDePasse(MotDePasseVide, m.MotDePasse);
    const uint8_t droit = n == 0 ? 1 : 0;
    m.Droits = {droit, droit, droit, droit, droit, droit, {droit, droit, droit}};
  }
}

namespace {

// Writes a string[N] (length byte, then the Windows-1252 characters) at Decalage of the block.
void EcrireChaineEnTete(std::size_t Decalage, std::size_t N, const QString& Texte) {
  // The cut comes after the conversion, so N counts bytes of the file and not QString characters.
  // The string takes N + 1 bytes at most: at 215 with N = 50, it ends by byte 265.
  const std::string octets = QStringVersAnsi(Texte).substr(0, N);
  EnTeteDocuments[Decalage] = static_cast<uint8_t>(octets.size());
  std::memcpy(EnTeteDocuments.data() + Decalage + 1, octets.data(), octets.size());
}

void EcrireMotEnTete(std::size_t Decalage, uint16_t Valeur) {
  EnTeteDocuments[Decalage] = static_cast<uint8_t>(Valeur & 0xFF);
  EnTeteDocuments[Decalage + 1] = static_cast<uint8_t>(Valeur >> 8);
}

}  // namespace

// The offsets written by hand here must follow the layout of TypeEnTeteDocuments, since
// LireEnTeteDocuments copies the same bytes over that type. NomEtablissement must already hold its
// value, because the first line is taken from it.
void InitialiserEnTeteDocuments() {
  EnTeteDocuments.fill(0);
  EnTeteDocuments[0] = 1;  // logo shown; no logo file
  // Logo box in units of the 252 x 84 frame (32-bit values; their high words stay zero).
  EcrireMotEnTete(204, 133);
  EcrireMotEnTete(208, 84);
  EnTeteDocuments[212] = 1;  // text shown
  EnTeteDocuments[213] = 1;  // proportions kept
  EnTeteDocuments[214] = 1;  // text to the right of the logo
  // The text starts from the establishment's name; the other lines are the school's to type.
  EcrireChaineEnTete(215, 50, NomEtablissement.EnQString());
  for (std::size_t i = 0; i < 5; ++i) EnTeteDocuments[470 + i] = 1;
  const uint16_t tailles[5] = {12, 12, 10, 9, 12};
  const uint16_t styles[5] = {2, 2, 0, 1, 0};  // bold, bold, normal, italic, normal
  // The five sizes are 16-bit words in bytes 578 to 587, and the five styles follow from 588.
  for (std::size_t i = 0; i < 5; ++i) {
    EcrireMotEnTete(578 + 2 * i, tailles[i]);
    EcrireMotEnTete(588 + 2 * i, styles[i]);
  }
}

// Only the copy is corrected: the block keeps the bytes it was read with until
// ModifierEnTeteDocuments replaces them.
TypeEnTeteDocuments LireEnTeteDocuments() {
  TypeEnTeteDocuments e;
  std::memcpy(static_cast<void*>(&e), EnTeteDocuments.data(), sizeof e);
  NormaliserEnTeteDocuments(e);
  return e;
}

void NormaliserEnTeteDocuments(TypeEnTeteDocuments& e) {
  // A base written elsewhere may hold anything: the dialog uses these as list indexes.
  auto borner = [](auto& v, int Min, int Max, int Defaut) {
    // A value out of range goes to the default and not to the nearest bound: a size of 20 becomes
    // 12, not 14.
    if (v < Min || v > Max) v = static_cast<std::remove_reference_t<decltype(v)>>(Defaut);
  };
  for (std::size_t i = 0; i < 5; ++i) {
    borner(e.Tailles[i], 6, 14, 12);
    borner(e.Styles[i], 0, 3, 0);
    if (!e.Lignes[i].EstValide()) e.Lignes[i].Affecter(std::string_view());
  }
  borner(e.Alignement, 0, 2, 0);
  borner(e.LargeurLogo, 0, 252, 133);
  borner(e.HauteurLogo, 0, 84, 84);
  if (!e.CheminLogo.EstValide()) e.CheminLogo.Affecter(std::string_view());
  if (!e.Police1.EstValide()) e.Police1.Affecter(std::string_view());
  if (!e.Police2.EstValide()) e.Police2.Affecter(std::string_view());
}

namespace {

// The sample lines that older bases were given: never printed.
bool LigneExemple(std::size_t Ligne, std::string_view Texte) {
  // The comparison is made on the bytes stored in the block, so the accented letters are given by
  // their Windows-1252 codes.
  static constexpr std::string_view exemples[5] = {"Etablissement", "Adresse de l'\xE9tablissement", "-",
                                                   "T\xE9l\xE9phone", ""};
  return Ligne < 4 && Texte == exemples[Ligne];
}

}  // namespace

// A sample on the first line is replaced by the establishment's name, cut to 50 characters; a
// sample on another line prints as nothing. An index past the fifth line gives an empty text.
QString LigneEnTeteImprimee(const TypeEnTeteDocuments& EnTete, std::size_t Ligne) {
  if (Ligne >= 5) return QString();
  if (!LigneExemple(Ligne, EnTete.Lignes[Ligne].Vue())) return EnTete.Lignes[Ligne].EnQString();
  return Ligne == 0 ? NomEtablissement.EnQString().left(50) : QString();
}

// To be called once NomEtablissement holds the new name, with the former one as argument. The
// first line follows the change if it was empty, was a sample, or still was the former name; a
// line typed by the school is kept. The comparison uses 50 characters because that is all the line
// could hold of a longer name.
void SuivreNomEtablissementEnTete(const QString& AncienNom) {
  TypeEnTeteDocuments e = LireEnTeteDocuments();
  const QString ligne = e.Lignes[0].EnQString();
  if (!ligne.isEmpty() && ligne != AncienNom.left(50) && !LigneExemple(0, e.Lignes[0].Vue())) return;
  e.Lignes[0].Affecter(NomEtablissement.EnQString().left(50));
  ModifierEnTeteDocuments(e);
}

void ModifierEnTeteDocuments(const TypeEnTeteDocuments& EnTete) {
  EditionBase edition;
  // Leaving here without Valider means that accepting an unchanged header does not mark the base.
  if (std::memcmp(EnTeteDocuments.data(), &EnTete, sizeof EnTete) == 0) return;
  std::memcpy(EnTeteDocuments.data(), &EnTete, sizeof EnTete);
  edition.Valider();
}

// Returns true, and marks the base, only when the value really changes.
bool ModifierOptionBase(uint16_t& Option, uint16_t Valeur) {
  if (Option == Valeur) return false;
  EditionBase edition;
  Option = Valeur;
  edition.Valider();
  return true;
}

void ModifierModesConsultation(const std::array<TypeModeConsultation, 2>& Modes) {
  if (std::memcmp(ModesConsultation.data(), Modes.data(), sizeof Modes) == 0) return;
  EditionBase edition;
  ModesConsultation = Modes;
  edition.Valider();
}

QString CheminLogoBase() {
  return RepertoireProgramme() + QStringLiteral("/logo-") + QString::number(IdentifiantBase) + QStringLiteral(".bmp");
}

void ModifierAnneeScolaire(const QString& Texte) {
  EditionBase edition;
  ChaineCourte<12> annee;
  // The text is cut and converted before the comparison, so a label that differs only after its
  // twelfth character counts as unchanged.
  annee.Affecter(Texte.left(12));
  if (annee.Vue() == AnneeScolaire.Vue()) return;
  AnneeScolaire = annee;
  edition.Valider();
}

namespace {

// When null, Marquer falls back on the two files' modified flags and the title.
FonctionMarquage Marquage = nullptr;

template <std::size_t N>
void LireChaine(TFluxLecture& Flux, ChaineCourte<N>& Chaine) {
  // Read into a local first: if the length byte is refused, the exception leaves Chaine as it was.
  ChaineCourte<N> lue;
  Flux.Lire(&lue, sizeof lue);
  if (!lue.EstValide()) throw EReadVekError("Longueur de chaîne invalide");
  Chaine = lue;
}

void AfficherChargementImpossible(const QString& Raison = QString()) {
  QString texte = Traduire("KalFichiChargementImpossible", QStringLiteral("Chargement Impossible"));
  if (!Raison.isEmpty()) texte += QStringLiteral("\r\n") + Raison;
  AfficherMessage(true, texte, QString(), GenreAlerte, Boutons({BoutonOK}));
}

// The fields of the 64-byte block by the file's layout.
void LireBlocEntete(const uint8_t (&Bloc)[64], ContexteLecture& Contexte) {
  auto mot = [&Bloc](int Decalage) { return static_cast<uint16_t>(Bloc[Decalage] | (Bloc[Decalage + 1] << 8)); };
  bool troisMots = Contexte.AnterieureA(1, 0, 5, 0);
  int decalage = troisMots ? -2 : 0;
  if (!troisMots) Contexte.Version.d = mot(6);
  uint16_t proprietaire = mot(8 + decalage);
  IdentifiantProprietaire = proprietaire;
  ProfesseurCourant = proprietaire;
  EstCopieProfesseur = proprietaire != 0;
  // A merge takes only the owner and the copy's base identifier from the block; the open base
  // keeps its own identifier and options.
  if (Contexte.Fusion) {
    IdentifiantBaseCopie = mot(10 + decalage);
    return;
  }
  IdentifiantBase = mot(10 + decalage);
  ModeEcartis = mot(12 + decalage);
  EcartHaut = mot(14 + decalage);
  EcartBas = mot(16 + decalage);
  AutoriserImprBulletin = mot(18 + decalage);
  NomFichierDOS = mot(20 + decalage);
  // The older block has no further options: those variables keep the value they had before the
  // reading. The same holds for the two after the next version test.
  if (troisMots) return;
  MasquerAutresProfs = mot(22);
  if (Contexte.AnterieureA(1, 0, 10, 0)) return;
  MoyenneParSousMatiere = mot(24);
  AutoriserEditionOrientation = mot(26);
}

// Calendar, document header, consultation modes and school-year label; in merge mode the
// bytes are read into scratch so the open base keeps its own.
void LireParametresBase(TFluxLecture& Flux, const ContexteLecture& Contexte) {
  TypeDate debutAnnee = Flux.LireReel();
  TypeDate debutFenetre = Flux.LireReel();
  TypeDate finFenetre = Flux.LireReel();
  TypeDate finsDePeriodes[5];
  for (TypeDate& d : finsDePeriodes) d = Flux.LireReel();
  uint8_t demiJournees[14];
  Flux.Lire(demiJournees, sizeof demiJournees);
  ChaineCourte<255> nomEtablissement;
  LireChaine(Flux, nomEtablissement);
  int32_t periodesChoisies[5];
  for (int32_t& p : periodesChoisies) p = Flux.LireEntier();
  std::array<uint8_t, TailleEnTeteDocuments> enTete{};
  Flux.Lire(enTete.data(), Contexte.AnterieureA(1, 1, 1, 0) ? 620 : TailleEnTeteDocuments);
  std::array<TypeModeConsultation, 2> modes = ModesConsultation;
  if (!Contexte.AnterieureA(1, 0, 7, 0))
    for (TypeModeConsultation& m : modes) Flux.Lire(&m, sizeof m);
  ChaineCourte<12> annee = AnneeScolaire;
  bool avecAnnee = !Contexte.AnterieureA(1, 1, 0, 3);
  if (avecAnnee) LireChaine(Flux, annee);

  if (!Contexte.Fusion) {
    DebutAnneeScolaire = debutAnnee;
    DebutPeriodeAffichee = debutFenetre;
    FinPeriodeAffichee = finFenetre;
    std::memcpy(FinsDePeriodes, finsDePeriodes, sizeof FinsDePeriodes);
    std::memcpy(DemiJourneesOuvrees, demiJournees, sizeof DemiJourneesOuvrees);
    NomEtablissement = nomEtablissement;
    std::memcpy(PeriodeChoisieParType, periodesChoisies, sizeof PeriodeChoisieParType);
    EnTeteDocuments = enTete;
    ModesConsultation = modes;
    if (avecAnnee) AnneeScolaire = annee;
  }
  // TexteAnneeScolaire works from DebutAnneeScolaire, so this has to come after the assignments
  // above.
  if (!avecAnnee) {
    QString texte;
    TexteAnneeScolaire(texte);
    AnneeScolaire.Affecter(texte);
  }
}

// Both conditions are needed: in copy mode without the identifier sets, the tables are written
// whole.
bool ModeEcritureCopie() { return ModeCopieProfesseur && ListesCopieProfesseur != nullptr; }

bool SectionToujoursEntiere(int32_t Section) {
  return Section == SectionPeriodes || Section == SectionSequencesAbsence;
}

// The number of records each section will hold once written.
int32_t NombreAEcrire(int32_t Section) {
  // The choice between set and whole table must stay the same as in EcrireTablesBase; otherwise
  // the count in the header would not match the records written and the next sections would be
  // read out of place.
  if (ModeEcritureCopie() && !SectionToujoursEntiere(Section))
    return static_cast<int32_t>((*ListesCopieProfesseur)[SlotDeSection(Section)].Nombre);
  return static_cast<int32_t>(DescriptionSection(Section).Nombre());
}

}  // namespace

int ComparerVersions(const VersionBase& v, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  const uint16_t gauche[4] = {v.a, v.b, v.c, v.d};
  const uint16_t droite[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i)
    if (gauche[i] != droite[i]) return gauche[i] < droite[i] ? -1 : 1;
  return 0;
}

void FixerMarquageBase(FonctionMarquage Fonction) { Marquage = Fonction; }

namespace {

// Number of EditionBase objects alive. The validated flag below is shared by them all, so one
// Valider at any depth is enough to mark the base when the outermost one ends.
int ProfondeurEdition = 0;
bool EditionValidee = false;

int Suspensions = 0;

void Marquer() {
  // A marking that falls during a suspension is dropped, not postponed.
  if (Suspensions > 0) return;
  if (Marquage != nullptr) {
    Marquage();
    return;
  }
  FichierKAL.FixerModifie(true);
  FichierSauvegarde.FixerModifie(true);
  MettreAJourTitre();
}

}  // namespace

EditionBase::EditionBase() { ++ProfondeurEdition; }

EditionBase::~EditionBase() {
  if (--ProfondeurEdition > 0 || !EditionValidee) return;
  // Cleared before the marking, so that an edition opened by the marking function starts with no
  // validation of its own.
  EditionValidee = false;
  Marquer();
}

void EditionBase::Valider() { EditionValidee = true; }

void EnUneEdition(const std::function<bool()>& Etapes) {
  EditionBase edition;
  // A false result only withholds this validation: if a nested edition was validated by the steps,
  // the base is marked all the same.
  if (Etapes()) edition.Valider();
}

// Validates nothing itself. The marking depends on the writes made in Etapes, and several of them
// give a single one at the end.
void GrouperEcritures(const std::function<void()>& Etapes) {
  EditionBase edition;
  Etapes();
}

void ValiderEditionEnCours() {
  // Outside an edition nothing would consume the flag, and it would wrongly mark the base at the
  // end of the next edition.
  if (ProfondeurEdition > 0) EditionValidee = true;
}

// Keeps the flag as it was before the suspension. The destructor puts it back, so validations made
// meanwhile are forgotten while one made earlier by an enclosing edition still counts.
MarquageSuspendu::MarquageSuspendu() : Validee(EditionValidee) { ++Suspensions; }

MarquageSuspendu::~MarquageSuspendu() {
  --Suspensions;
  EditionValidee = Validee;
}

void MarquerBaseModifiee() {
  EditionBase edition;
  edition.Valider();
}

// A year starting in 2023 gives 2023-2024; an invalid start date gives 0-1.
void TexteAnneeScolaire(QString& Texte) {
  QDate debut = JoursVersDate(DebutAnneeScolaire);
  int annee = debut.isValid() ? debut.year() : 0;
  Texte = QString::number(annee) + u'-' + QString::number(annee + 1);
}

namespace {

// The section being read outside a merge: where it began in the stream, the size of one of its
// records in the file, its table and how many records it held then.
struct SectionEnLecture {
  // Null when no section is being followed, in which case VerifierSectionLue does nothing.
  const TFluxLecture* Flux = nullptr;
  std::size_t Debut = 0;
  int64_t TailleEnregistrement = 0;
  const DescriptionTable* Description = nullptr;
  uint64_t NombreAvant = 0;
  int32_t Section = 0;
};
SectionEnLecture SectionLue;

// Records a section may drop (references that do not resolve: links of deleted records): a
// few thousand, and as many more as it keeps. The section's own records only: what the other
// sections hold does not widen it, so a count the file does not bear out (over a hole of zeros,
// or over the records of the sections after it) is refused after a few megabytes, however large
// the base before it.
constexpr uint64_t AbandonsToleresMinimum = 16384;
constexpr uint64_t AbandonsToleresParEnregistrement = 1;

class SectionSuivie {
 public:
  // Saves the section followed until now and restores it in the destructor, even when the reading
  // throws. The size is at least 1 because it serves as a divisor.
  SectionSuivie(const TFluxLecture& Flux, int32_t Section, const DescriptionTable& Description) {
    Avant = SectionLue;
    SectionLue = {&Flux,        Flux.Position(), std::max<int64_t>(Description.Taille(1), 1),
                  &Description, Description.Tampon() != nullptr ? Description.Nombre() : 0, Section};
  }
  ~SectionSuivie() { SectionLue = Avant; }
  SectionSuivie(const SectionSuivie&) = delete;
  SectionSuivie& operator=(const SectionSuivie&) = delete;

 private:
  SectionEnLecture Avant;
};

}  // namespace

// Compares the records consumed, worked out from the stream's position, with those added to the
// table. With 20000 read and 1000 kept, 19000 are dropped against a tolerance of 16384 + 1000 =
// 17384, and the reading is refused; with 2000 kept, 18000 against 18384 passes. GardesEnAttente
// adds records the caller holds but has not yet put in the table.
void VerifierSectionLue(uint64_t GardesEnAttente) {
  const SectionEnLecture& s = SectionLue;
  if (s.Flux == nullptr) return;
  const uint64_t lus = (s.Flux->Position() - s.Debut) / static_cast<uint64_t>(s.TailleEnregistrement);
  // Counting the table sets the status a refusal left: it is kept for the caller.
  const int32_t statut = StatutTable;
  const uint64_t nombre = s.Description->Tampon() != nullptr ? s.Description->Nombre() : 0;
  StatutTable = statut;
  const uint64_t gardes = (nombre > s.NombreAvant ? nombre - s.NombreAvant : 0) + GardesEnAttente;
  // Also keeps the unsigned subtraction below from wrapping when more records are kept than read.
  if (lus <= gardes) return;
  // The records read but not yet added (a lot in the making) count as dropped: the tolerance
  // covers a lot.
  if (lus - gardes <= AbandonsToleresMinimum + AbandonsToleresParEnregistrement * gardes) return;
  // Refused as a record the engine refuses is.
  EchecChargement = true;
  throw EReadVekError(Traduire("KalFichiChargementImpossible", QStringLiteral("Chargement impossible !")).toStdString());
}

void VerifierLecture() {
  if (EchecChargement || StatutTable < 0) {
    // Turns a negative table status into a lasting failure: later calls throw too, even if
    // StatutTable has been reset in between.
    EchecChargement = true;
    throw EReadVekError(Traduire("KalFichiChargementImpossible", QStringLiteral("Chargement impossible !"))
                            .toStdString());
  }
  VerifierSectionLue();
}

// Must succeed before the sections are read, as it fills NombresEnregistrements. On failure it
// returns false with EchecChargement set; the reason goes into the bits of Erreurs when ExamenSeul
// is true, and into a message otherwise.
bool LireEnteteBase(TFluxLecture& Flux, ContexteLecture& Contexte, bool ExamenSeul, uint32_t& Erreurs) {
  try {
    Flux.LireMot();
    Flux.LireMot();
    uint8_t bloc[64];
    Flux.Lire(bloc, sizeof bloc);
    auto mot = [&bloc](int Decalage) { return static_cast<uint16_t>(bloc[Decalage] | (bloc[Decalage + 1] << 8)); };
    // The fourth word is left at zero because in the oldest layout that place holds the owner;
    // LireBlocEntete completes it once the layout is known.
    Contexte.Version = {mot(0), mot(2), mot(4), 0};
    // A newer version is set aside first, so that 1.2.0 gets the advice to update while 0.5.0 is
    // reported as not being a base.
    if (!Contexte.PosterieureA(1, 1, 1, 3) && !VersionBaseConnue(Contexte.Version)) {
      const QString version = QString::number(mot(0)) + u'.' + QString::number(mot(2)) + u'.' + QString::number(mot(4)) +
                              u'.' + QString::number(mot(6));
      throw EBaseEndommagee((QStringLiteral("Ce fichier n'est pas une base Eskolan : la version ") + version +
                             QStringLiteral(" inscrite dans son en-tête n'existe pas."))
                                .toStdString());
    }
    if (Contexte.PosterieureA(1, 1, 1, 3)) {
      EchecChargement = true;
      if (ExamenSeul) {
        Erreurs |= ErreurVersionRecente;
      } else {
        AfficherMessage(true,
                        QStringLiteral("Cette base est issue d'une version du logiciel plus récente !") +
                            QStringLiteral("\r\n") +
                            QStringLiteral("Veuillez installer une mise à jour de votre application") + u' ' +
                            QStringLiteral("si vous voulez impérativement lire ce fichier."),
                        QString(), GenreAlerte, Boutons({BoutonOK}));
      }
      return false;
    }
    LireBlocEntete(bloc, Contexte);
    LireChaine(Flux, NomBaseOrigine);
    Flux.Sauter(16);
    LireParametresBase(Flux, Contexte);
    LireCompteurs(Flux, NombresEnregistrements, Contexte);
    // Three counter blocks follow each other: the record counts, the last identifiers, and those
    // of the copy's making. The second is read even in a merge to move the stream on, but the open
    // base then keeps its own.
    BlocCompteurs derniers;
    LireCompteurs(Flux, derniers, Contexte);
    if (!Contexte.Fusion) DerniersIdentifiants = derniers;
    LireCompteurs(Flux, DerniersIdentifiantsOrigine, Contexte);
    return true;
  } catch (const EReadVekError& e) {
    EchecChargement = true;
    if (ExamenSeul)
      Erreurs |= ErreurEnteteIllisible;
    else
      AfficherChargementImpossible(dynamic_cast<const EBaseEndommagee*>(&e) != nullptr
                                       ? QString::fromUtf8(e.what()) + ConseilSauvegardeBase(Contexte.Chemin)
                                       : QString());
    return false;
  }
}

bool VersionBaseConnue(const VersionBase& Version) {
  return Version.a == 1 && Version.b <= 1 && ComparerVersions(Version, 1, 1, 1, 0xFFFF) <= 0;
}

QString RaisonOctetsEnTrop(uint64_t Octets) {
  return QStringLiteral("Le fichier contient ") + QString::number(Octets) +
         QStringLiteral(" octets de plus que la base qu'il décrit.");
}

void VerifierFinBase(const TFluxLecture& Flux) {
  if (Flux.Restant() == 0) return;
  throw EBaseEndommagee(RaisonOctetsEnTrop(Flux.Restant()).toStdString());
}

// Needs the counts filled by LireEnteteBase. Returns -1 for an older version, since the record
// sizes used here are the current ones, and -2 when a count is negative.
int64_t TailleAnnoncee(const ContexteLecture& Contexte) {
  if (Contexte.AnterieureA(VersionCourante.a, VersionCourante.b, VersionCourante.c, VersionCourante.d)) return -1;
  int64_t taille = TailleEnteteBase;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    const int32_t n = NombresEnregistrements[SlotDeSection(s)];
    if (n < 0) return -2;
    taille += DescriptionSection(s).Taille(n);
  }
  return taille;
}

void EcrireEnteteBase(TFluxEcriture& Flux) {
  Flux.EcrireMot(0xFFFF);
  Flux.EcrireMot(1);

  // These 32 words are the 64 bytes that LireBlocEntete decodes: word 4 is byte 8, the owner, and
  // word 11 is byte 22.
  uint16_t bloc[32] = {};
  bloc[0] = VersionCourante.a;
  bloc[1] = VersionCourante.b;
  bloc[2] = VersionCourante.c;
  bloc[3] = VersionCourante.d;
  // Stays zero for a school's base, which is how a later reading tells it from a teacher's copy.
  uint32_t proprietaire = 0;
  if (ModeCopieProfesseur) {
    proprietaire = TableProfesseurs != nullptr ? TableProfesseurs->Identifiant : 0;
  } else if (EstCopieProfesseur) {
    proprietaire = ProfesseurCourant;
    IdentifiantDEnregistrement(proprietaire, SectionProfesseurs);
  }
  bloc[4] = static_cast<uint16_t>(proprietaire);
  bloc[5] = IdentifiantBase;
  bloc[6] = ModeEcartis;
  bloc[7] = EcartHaut;
  bloc[8] = EcartBas;
  bloc[9] = AutoriserImprBulletin != 0 ? 1 : 0;
  bloc[10] = NomFichierDOS != 0 ? 1 : 0;
  bloc[11] = MasquerAutresProfs != 0 ? 1 : 0;
  bloc[12] = MoyenneParSousMatiere != 0 ? 1 : 0;
  bloc[13] = AutoriserEditionOrientation != 0 ? 1 : 0;
  bloc[31] = 1;
  for (uint16_t mot : bloc) Flux.EcrireMot(mot);

  Flux.Ecrire(&NomBaseOrigine, sizeof NomBaseOrigine);
  Flux.EcrireZeros(16);
  Flux.EcrireReel(DebutAnneeScolaire);
  Flux.EcrireReel(DebutPeriodeAffichee);
  Flux.EcrireReel(FinPeriodeAffichee);
  for (TypeDate d : FinsDePeriodes) Flux.EcrireReel(d);
  Flux.Ecrire(DemiJourneesOuvrees, sizeof DemiJourneesOuvrees);
  Flux.Ecrire(&NomEtablissement, sizeof NomEtablissement);
  for (int32_t p : PeriodeChoisieParType) Flux.EcrireEntier(p);
  Flux.Ecrire(EnTeteDocuments.data(), EnTeteDocuments.size());
  for (const TypeModeConsultation& m : ModesConsultation) Flux.Ecrire(&m, sizeof m);
  Flux.Ecrire(&AnneeScolaire, sizeof AnneeScolaire);

  for (int32_t s = 1; s <= NombreSections; ++s) NombresEnregistrements[SlotDeSection(s)] = NombreAEcrire(s);
  EcrireCompteurs(Flux, NombresEnregistrements);
  EcrireCompteurs(Flux, DerniersIdentifiants);
  // A teacher saving his copy keeps the school's counters of the copy's making: they tell
  // the school's records from his at the merge.
  const bool copieOuverte = !ModeCopieProfesseur && EstCopieProfesseur && ProfesseurCourant > 1;
  // Otherwise the third block repeats the second: a copy thus receives at its making the counters
  // that its own later savings preserve.
  EcrireCompteurs(Flux, copieOuverte ? DerniersIdentifiantsOrigine : DerniersIdentifiants);
}

void EcrireTablesBase(TFluxEcriture& Flux) {
  EchecChargement = false;
  // Writing walks through the tables, so their current positions are stacked here and restored on
  // leaving, even after a write error.
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  const IdentifiantsDeSauvegarde identifiants;
  try {
    EcrireEnteteBase(Flux);
    bool copie = ModeEcritureCopie();
    for (int32_t s = 1; s <= NombreSections; ++s) {
      const TypeTableauIndices* ensemble =
          copie && !SectionToujoursEntiere(s) ? &(*ListesCopieProfesseur)[SlotDeSection(s)] : nullptr;
      DescriptionSection(s).Ecrire(Flux, ensemble);
    }
    Flux.Vider();
  } catch (const EErreurEcriture&) {
    // The save checks the written size.
  }
}

void LireSection(TFluxLecture& Flux, int32_t Section, int32_t n, const ContexteLecture& Contexte) {
  ExecuterEtapesConversion(EtapesConversion(), MomentConversion::AvantSection, Section, Contexte);
  const DescriptionTable& description = DescriptionSection(Section);
  // The table's room taken at once from the count the file announces, when the file holds that many.
  void* table = description.Tampon();
  // The room is bounded by the bytes left in the file, so a false count cannot cause a huge
  // allocation.
  if (!Contexte.Fusion && table != nullptr && n > 0 && description.Taille(n) <= static_cast<int64_t>(Flux.Restant()))
    ReserverEnregistrements(table, static_cast<uint32_t>(n));
  // Built only for a section with records outside a merge; it ends with this function.
  std::optional<SectionSuivie> suivie;
  if (!Contexte.Fusion && n > 0) suivie.emplace(Flux, Section, description);
  description.Lire(Flux, n, Contexte);
}

void LireSectionsBase(TFluxLecture& Flux, const ContexteLecture& Contexte) {
  for (int32_t s = 1; s <= NombreSections; ++s) LireSection(Flux, s, NombresEnregistrements[SlotDeSection(s)], Contexte);
}

bool LireTablesBase(TFluxLecture& Flux, const ContexteLecture& Contexte) {
  try {
    LireSectionsBase(Flux, Contexte);
    return true;
  } catch (const EReadVekError&) {
    AfficherChargementImpossible();
    // A partly read base is not kept: every table is destroyed before returning false.
    DetruireToutesTables();
    EchecChargement = true;
    return false;
  }
}

// Valid only under the same copy mode and identifier sets as the writing it is compared with.
int64_t TailleBasePrevue() {
  int64_t taille = TailleEnteteBase;
  for (int32_t s = 1; s <= NombreSections; ++s) taille += DescriptionSection(s).Taille(NombreAEcrire(s));
  return taille;
}

void VerifierNombreEnregistrements(const TFluxLecture& Flux, int32_t n, uint32_t TailleLue) {
  // The sign is tested first because the cast would turn a negative count into a huge one. The
  // product is made in 64 bits: 100000 records of 50000 bytes would overflow 32.
  if (n < 0 || static_cast<uint64_t>(n) * TailleLue > Flux.Restant())
    throw EReadVekError("Nombre d'enregistrements incohérent");
}

namespace {

void StatistiquesDuProprietaire() {
  if (ProfesseurCourant != 0) RecalculerStatistiquesProfesseur(ProfesseurCourant);
}

// In the order they run.
const EtapeConversion Conversions[] = {
    // Periods of old bases: the default ones, before the sections.
    {"PeriodesParDefaut", {1, 0, 2, 0}, true, FusionConversion::HorsFusion, MomentConversion::AvantSections, 0,
     CompleterPeriodesAncienneBase},
    // No civility section before 1.0.4.0: the default ones instead.
    {"CivilitesParDefaut", {1, 0, 4, 0}, false, FusionConversion::Toujours, MomentConversion::AvantSection,
     SectionCivilites, AjouterCivilitesParDefaut},
    // No time slots before 1.0.10.0: the default ones; a merged copy leaves the school's.
    {"SequencesAbsenceParDefaut", {1, 0, 10, 0}, false, FusionConversion::HorsFusion, MomentConversion::AvantSection,
     SectionSequencesAbsence, AjouterSequencesAbsenceParDefaut},
    // The repairs of an older base work on every record: a merged copy, whatever its version,
    // goes into a school base that needs none of them.
    {"ServicesCorriges", AucuneVersion, true, FusionConversion::HorsFusion, MomentConversion::ApresLecture, 0,
     CorrigerServicesApresLecture},
    {"LiensPeriodesServices", {1, 0, 5, 0}, true, FusionConversion::HorsFusion, MomentConversion::ApresLecture, 0,
     CompleterLiensPeriodesServices},
    {"DevoirsAncienneBase", AucuneVersion, true, FusionConversion::HorsFusion, MomentConversion::ApresLecture, 0,
     ConvertirDevoirsAncienneBase},
    {"LiensAncienneBase", {1, 0, 5, 0}, true, FusionConversion::HorsFusion, MomentConversion::ApresLecture, 0,
     ConvertirLiensAncienneBase},
    {"RelationsGroupeClasse", ToutesLesVersions, false, FusionConversion::Toujours, MomentConversion::ApresLecture, 0,
     NettoyerRelationsGroupeClasse},
    // Ecartis statistics: a merged copy brings its owner's assignments; before 1.1.0.3 they were not kept.
    {"StatistiquesProprietaire", ToutesLesVersions, false, FusionConversion::EnFusion, MomentConversion::ApresLecture,
     0, StatistiquesDuProprietaire},
    {"StatistiquesEcartis", {1, 1, 0, 3}, false, FusionConversion::HorsFusion, MomentConversion::ApresLecture, 0,
     RecalculerStatistiquesEcartis},
};

}  // namespace

std::span<const EtapeConversion> EtapesConversion() { return Conversions; }

bool EtapeAExecuter(const EtapeConversion& Etape, const ContexteLecture& Contexte) {
  if (Etape.Fusion == FusionConversion::HorsFusion && Contexte.Fusion) return false;
  if (Etape.Fusion == FusionConversion::EnFusion && !Contexte.Fusion) return false;
  const VersionBase& v = Etape.AnterieureA;
  return Contexte.AnterieureA(v.a, v.b, v.c, v.d) || (Etape.EnConversion && Contexte.Conversion);
}

void ExecuterEtapesConversion(std::span<const EtapeConversion> Etapes, MomentConversion Moment, int32_t Section,
                              const ContexteLecture& Contexte) {
  for (const EtapeConversion& e : Etapes) {
    // The section number matters only for steps placed before a section; at other moments it is
    // ignored. Steps run in the order of the list.
    if (e.Moment != Moment || (Moment == MomentConversion::AvantSection && e.Section != Section)) continue;
    if (EtapeAExecuter(e, Contexte)) e.Executer();
  }
}
