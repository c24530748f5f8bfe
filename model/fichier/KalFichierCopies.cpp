// Teacher copies: their names, their writing, the examination of a returned copy and its merge.
#include "KalFichier.h"

#include "KalAnnexes.h"
#include "KalAppreciation.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalCorrespondances.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationEleveService.h"
#include "KalRelationPeriodeService.h"
#include "KalService.h"
#include "KalShell.h"

#include "Amovible.h"
#include "Interaction.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <set>

bool RegenererParDefaut = false;
bool RegenererCopie = false;

namespace {

const QString CleRepertoireCopies = QStringLiteral("Base génération professeur");

QString PartieAvantPoint(const QString& Nom) {
  qsizetype point = Nom.indexOf(u'.');
  return point >= 0 ? Nom.left(point) : Nom;
}

// The text that names the teachers whose copy was not written.
QString TexteCopiesNonGenerees(const QStringList& Professeurs) {
  if (Professeurs.size() == 1)
    return Traduire("KalFichierCopieNonGeneree", QStringLiteral("La copie de %1 n'a pas pu être générée."))
        .arg(Professeurs.front());
  return Traduire("KalFichierCopiesNonGenerees", QStringLiteral("Les copies de %1 n'ont pas pu être générées."))
      .arg(Professeurs.join(QStringLiteral(", ")));
}

// The text that says the library of generic comments was not written beside the copies.
QString TexteBibliothequeNonEcrite(const QString& Dossier) {
  return Traduire("KalFichierBibliothequeNonEcrite",
                  QStringLiteral("Le fichier des appréciations générales n'a pas pu être écrit dans « %1 »."))
      .arg(QDir::toNativeSeparators(Dossier));
}

// The current teacher, as a text naming his copy.
QString ProfesseurDeLaCopie() {
  QString libelle;
  LibelleProfesseur(true, true, libelle);
  return libelle.trimmed();
}

}  // namespace

QString NomFichierDOrigine(const QString& Enregistre) {
  if (!Enregistre.contains(u'?')) return Enregistre;
  const QString ouvert = FichierKAL.NomFichier().normalized(QString::NormalizationForm_C);
  const std::string octets = QStringVersAnsi(Enregistre);
  for (qsizetype i = 0; i + Enregistre.size() <= ouvert.size(); ++i) {
    const QString partie = ouvert.mid(i, Enregistre.size());
    if (QStringVersAnsi(partie) == octets) return partie;
  }
  QString nom = Enregistre;
  return nom.replace(u'?', u'_');
}

QString NomCopieProfesseur() {
  QString label;
  NomFichierProfesseur(NomFichierDOS != 0, label);
  label = NomFichierSimple(label.trimmed());
  if (NomFichierDOS != 0) return label;
  QString origine = NomFichierSimple(NomFichierDOrigine(PartieAvantPoint(NomBaseOrigine.EnQString())));
  uint32_t generation = TableProfesseurs != nullptr ? TableProfesseurs->Generation : 0;
  return label + QStringLiteral(" - ") + origine + QStringLiteral(" - ") + QStringLiteral("%1").arg(generation, 2, 10, QChar(u'0'));
}

uint32_t NumeroGeneration(const QString& Chemin) {
  QString nom = QFileInfo(Chemin).fileName();
  qsizetype point = nom.lastIndexOf(u'.');
  if (point > 0) nom = nom.left(point);
  qsizetype debut = nom.size();
  while (debut > 0 && nom[debut - 1].isDigit() && nom[debut - 1].unicode() < 128) --debut;
  if (debut == nom.size()) return 0;
  return nom.mid(debut).left(8).toUInt();
}

bool GenererCopieProfesseur(const QString& Dossier, QString& Nom) {
  if (TableProfesseurs == nullptr) return false;
  TableProfesseurs->Generation += 1;
  ModifierEnregistrement(TableProfesseurs);
  MarquerBaseModifiee();
  QString nom = NomCopieProfesseur();
  AfficherProfesseurEnCours(nom);
  // "Annuler" in the progress window sets EchecChargement, which the write clears: it is kept
  // so that the generation stops after this copy.
  const bool interrompu = EchecChargement;
  ModeCopieProfesseur = true;
  EstCopieProfesseur = true;
  bool ecrit = EcrireBase(Dossier + u'/' + nom + QStringLiteral(".tut"), false);
  ModeCopieProfesseur = false;
  EstCopieProfesseur = false;
  if (interrompu) EchecChargement = true;
  Nom = nom;
  return ecrit;
}

void GenererCopiesProfesseurs() {
  if (ListeRessourceCourante != 2 && ProfesseurCourant <= 1) return;
  QString dossier;
  LireParametreSession(CleRepertoireCopies, dossier);
  auto contientCopies = [](const QString& d) {
    return !d.isEmpty() && !QDir(d).entryList({QStringLiteral("*.tut")}, QDir::Files).isEmpty();
  };
  if (dossier.isEmpty() || (!contientCopies(QDir::currentPath()) && !contientCopies(dossier)))
    dossier = FichierKAL.Repertoire();
  ChoisirRepertoireCopies(dossier);
  if (dossier.isEmpty()) return;
  if (EstSurSupportAmovible(dossier)) {
    QString essai = QStorageInfo(dossier).rootPath() + QStringLiteral("/temp");
    if (!QDir().mkdir(essai)) {
      AfficherMessage(true, Traduire("KalFichierDisquetteProtegee", QStringLiteral("La disquette est protégée en écriture !")),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
      return;
    }
    QDir().rmdir(essai);
  }
  const bool sauvegardeAuto = SauvegardeAutoActive;
  SauvegardeAutoActive = false;
  AppliquerSauvegardeAuto();
  EcrireParametreSession(CleRepertoireCopies, dossier);

  std::vector<uint32_t> professeurs;
  if (ProfesseurCourant > 1)
    professeurs.push_back(ProfesseurCourant);
  else
    professeurs = ProfesseursSelectionnes();
  PreparerProgression(static_cast<int32_t>(professeurs.size()));

  QStringList echecs;  // the teachers whose copy was not written
  bool bibliotheque = true;  // the library of generic comments written beside the copies
  {
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    EchecChargement = false;
    RefusChargement = false;
    for (uint32_t p : professeurs) {
      AllerAEnregistrement(TableProfesseurs, p);
      if (StatutTable <= 0) continue;
      QString nom;
      // A write refused at the disk prompt is the user's interruption, not a failure.
      if (!GenererCopieProfesseur(dossier, nom) && !RefusChargement) echecs.push_back(ProfesseurDeLaCopie());
      if (!SauverAppreciationsGeneriques(dossier, false)) bibliotheque = false;
      if (EchecChargement || RefusChargement) break;
    }
  }
  MasquerProgression();
  SauvegardeAutoActive = sauvegardeAuto;
  AppliquerSauvegardeAuto();

  QString texte;
  if (EchecChargement || RefusChargement)
    texte = Traduire("KalFichierGenerationInterrompue", QStringLiteral("Génération interrompue !"));
  else if (echecs.isEmpty() && professeurs.size() == 1)
    texte = Traduire("KalFichierSuccesGeneration", QStringLiteral("Génération de la copie effectuée avec succès !"));
  else if (echecs.isEmpty())
    texte = Traduire("KalFichierSuccesGenerations", QStringLiteral("Génération des copies effectuée avec succès !"));
  const auto ajouter = [&texte](const QString& Ligne) { texte += (texte.isEmpty() ? QString() : QStringLiteral("\r\n")) + Ligne; };
  if (!echecs.isEmpty()) ajouter(TexteCopiesNonGenerees(echecs));
  if (!bibliotheque) ajouter(TexteBibliothequeNonEcrite(dossier));
  AfficherMessage(true, texte, QString(), echecs.isEmpty() && bibliotheque ? GenreInformation : GenreAlerte,
                  Boutons({BoutonOK}));
}

void ExaminerCopieProfesseur(const QString& Chemin, InfoCopieProfesseur& Info, uint32_t& Erreurs) {
  Erreurs = 0;
  Info = InfoCopieProfesseur{};
  // Only a regular file is opened: a pipe or a device named *.tut would block the examination.
  if (!QFileInfo(Chemin).isFile()) {
    Erreurs = ErreurCopieAbsente;
    return;
  }
  Info.Chemin = Chemin;
  // Everything the header reader touches is put back: the open base is not changed.
  const uint32_t b = ProfesseurCourant;
  uint32_t c = b;
  if (b != 0) IdentifiantDEnregistrement(c, SectionProfesseurs);
  const bool echec = EchecChargement;
  const bool refus = RefusChargement;
  const uint32_t proprietaire = IdentifiantProprietaire;
  const bool copie = EstCopieProfesseur;
  const bool principal = EstProfesseurPrincipal;
  const ChaineCourte<40> origine = NomBaseOrigine;
  const uint16_t baseCopie = IdentifiantBaseCopie;
  const BlocCompteurs nombres = NombresEnregistrements;
  const BlocCompteurs origines = DerniersIdentifiantsOrigine;
  const bool sauvegardeAuto = SauvegardeAutoActive;

  QFile fichier(Chemin);
  QByteArray octets;
  if (fichier.open(QIODevice::ReadOnly)) octets = fichier.read(TailleEnteteBase);
  EchecChargement = false;
  RefusChargement = false;
  TFluxLecture flux(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size()));
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  contexte.Fusion = true;
  if (LireEnteteBase(flux, contexte, true, erreurs)) {
    Info.Proprietaire = IdentifiantProprietaire;
    Info.Generation = NumeroGeneration(Chemin);
    if (IdentifiantProprietaire == 1)
      erreurs |= ErreurCopieVersionEnseignant;
    else if (IdentifiantBaseCopie != IdentifiantBase)
      erreurs |= ErreurCopieAutreBase;
    else if (b > 1 && c != IdentifiantProprietaire)
      erreurs |= ErreurCopieAutreProfesseur;
    else if (TableProfesseurs != nullptr) {
      const uint32_t courant = NumeroEnregistrement(TableProfesseurs);
      if (ChercherParIdentifiant(TableProfesseurs, IdentifiantProprietaire) != StatutTrouve)
        erreurs |= ErreurCopieProprietaireAbsent;
      AllerAEnregistrement(TableProfesseurs, courant);
    }
  }
  Erreurs = erreurs;

  ProfesseurCourant = b;
  EchecChargement = echec;
  RefusChargement = refus;
  IdentifiantProprietaire = proprietaire;
  EstCopieProfesseur = copie;
  EstProfesseurPrincipal = principal;
  NomBaseOrigine = origine;
  IdentifiantBaseCopie = baseCopie;
  NombresEnregistrements = nombres;
  DerniersIdentifiantsOrigine = origines;
  SauvegardeAutoActive = sauvegardeAuto;
}

bool ImporterCopieProfesseur(const QString& Chemin) {
  const uint32_t s = ProfesseurCourant;
  RegenererCopie = RegenererParDefaut;
  // The school base as it is, put back when the copy fails halfway through: the records the
  // merge writes are journaled and undone.
  GardeBaseImport garde;
  const uint32_t proprietaireAvant = IdentifiantProprietaire;
  const bool copieAvant = EstCopieProfesseur;
  const BlocCompteurs originesAvant = DerniersIdentifiantsOrigine;
  CreerTableCorrespondances();
  ModeCopieProfesseur = true;
  EstCopieProfesseur = true;
  bool fusionnee = OuvrirBase(Chemin);
  // The owner of the copy, as a record of the open base.
  // The teachers' reader left the owner's identifier in the open base in IdentifiantProprietaire.
  uint32_t proprietaire = 0;
  ModeCopieProfesseur = false;
  if (fusionnee && !EchecChargement) {
    uint32_t id = IdentifiantProprietaire;
    if (EnregistrementDIdentifiant(id, SectionProfesseurs, ModeCopieProfesseur)) proprietaire = id;
  }
  // The open base stays what it was: a teacher's open copy must still be saved as a copy.
  EstCopieProfesseur = copieAvant;
  DetruireTableCorrespondances();

  if (EchecChargement) {
    ProfesseurCourant = s;
    IdentifiantProprietaire = proprietaireAvant;
    EstCopieProfesseur = copieAvant;
    DerniersIdentifiantsOrigine = originesAvant;
    const bool remise = garde.Remettre();
    if (remise) EchecChargement = false;
    // The message names the copy; the base was put back, so no reload is asked unless that failed.
    QString texte = QStringLiteral("Une erreur s'est produite pendant la lecture d'une base professeur.") +
                    QStringLiteral("\r\n") + QStringLiteral("Le fichier '") + QFileInfo(Chemin).fileName() +
                    QStringLiteral("' n'a pas été fusionné.");
    if (!remise)
      texte += QStringLiteral("\r\n") + QStringLiteral("Vous devez recharger votre base Eskolan avant de réessayer la fusion.");
    AfficherMessage(true, texte, QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  if (FusionInterrompue) {
    // Stopped at a question: the school base as it was, nothing of the copy kept.
    FusionInterrompue = false;
    ProfesseurCourant = s;
    IdentifiantProprietaire = proprietaireAvant;
    DerniersIdentifiantsOrigine = originesAvant;
    if (garde.Remettre()) {
      EchecChargement = false;
    } else {
      EchecChargement = true;
      AfficherMessage(true,
                      QStringLiteral("Le fichier '") + QFileInfo(Chemin).fileName() + QStringLiteral("' n'a pas été fusionné.") +
                          QStringLiteral("\r\n") +
                          QStringLiteral("Vous devez recharger votre base Eskolan avant de réessayer la fusion."),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
    }
    return false;
  }
  garde.Valider();
  if (fusionnee && !RefusChargement && RegenererCopie && proprietaire != 0) {
    const QString dossier = QFileInfo(Chemin).absolutePath();
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    AllerAEnregistrement(TableProfesseurs, proprietaire);
    ProfesseurCourant = s;
    QString nom;
    const bool ecrite = GenererCopieProfesseur(dossier, nom);
    const bool bibliotheque = SauverAppreciationsGeneriques(dossier, false);
    // The merge is done either way; a copy or a library not written is said, even among several imports.
    QStringList echecs;
    if (!ecrite && !RefusChargement) echecs << TexteCopiesNonGenerees({ProfesseurDeLaCopie()});
    if (!bibliotheque) echecs << TexteBibliothequeNonEcrite(dossier);
    if (!echecs.isEmpty())
      AfficherMessage(true, echecs.join(QStringLiteral("\r\n")), QString(), GenreAlerte, Boutons({BoutonOK}));
    else if (ecrite && !ImportationMultiple)
      AfficherMessage(true, QStringLiteral("Génération du fichier ") + nom + QStringLiteral(".tut") + QStringLiteral(" terminée !"),
                      QString(), GenreInformation, Boutons({BoutonOK}));
    return true;
  }
  ProfesseurCourant = s;
  return fusionnee && !RefusChargement;
}
