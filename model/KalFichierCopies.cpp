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

// Drops only the message that ends a regeneration after a merge; the message for a failed reading
// is still shown.
bool FusionSilencieuse = false;
bool RegenererParDefaut = false;
// Takes the value of RegenererParDefaut at the start of each import and is read once the copy has
// been merged, so a value set before the import is lost.
bool RegenererCopie = false;

namespace {

const QString CleRepertoireCopies = QStringLiteral("Base génération professeur");

void Inclure(TypeTableauIndices& Ensemble, uint32_t Valeur) { AjouterElement(Valeur, Ensemble); }

// Walks a table in record-number order; the table's position is kept.
template <class T, class F>
void Parcourir(T* Table, F&& Action) {
  // A table that was not created counts as empty, so callers need no test of their own.
  if (Table == nullptr) return;
  PileTable(Table).Empiler(static_cast<int32_t>(NumeroEnregistrement(Table)));
  PremierEnregistrement(Table, 0);
  while (StatutTable > 0) {
    // Action gets its own copy of the record, which stays valid if the buffer is refilled. The
    // next step starts from the table's current record, so Action must leave this table where it
    // found it.
    T r = *Table;
    uint32_t numero = NumeroEnregistrement(Table);
    Action(r, numero);
    EnregistrementSuivant(Table, 0);
  }
  AllerAEnregistrement(Table, static_cast<uint32_t>(PileTable(Table).Depiler()));
}

// Lists identifiers, not record numbers, so it suits only the sections whose list is made of
// identifiers.
template <class T>
void AjouterTout(T* Table, TypeTableauIndices& Ensemble) {
  Parcourir(Table, [&](const T& r, uint32_t) { Inclure(Ensemble, IdentifiantEnregistrement(r)); });
}

// Cuts at the first dot, not the last: "base.2.kal" gives "base". A name without a dot comes back
// whole.
QString PartieAvantPoint(const QString& Nom) {
  qsizetype point = Nom.indexOf(u'.');
  return point >= 0 ? Nom.left(point) : Nom;
}

}  // namespace

// The teacher of the current teacher record, his services and what they concern: their
// classes, groups and students, their assignments with their grades, and the comments.
void CollecterDonneesProfesseurParDefaut(TypeListesCopie& Listes) {
  if (TableProfesseurs == nullptr) return;
  // Records refer to each other by record number, while most lists take identifiers. The local
  // sets below therefore hold record numbers, used for matching, and each number is converted only
  // when it enters a list.
  const uint32_t professeur = NumeroEnregistrement(TableProfesseurs);
  // The reserved records come first in their sections, so that the copy, once opened, keeps
  // them where the program expects them and its owner is never taken for record 1.
  for (int32_t section : {SectionProfesseurs, SectionClasses, SectionGroupes, SectionMatieres, SectionNiveaux}) {
    void* table = TamponSection(section);
    if (table == nullptr) continue;
    const uint32_t courant = NumeroEnregistrement(table);
    if (ChercherParIdentifiant(table, 1) == StatutTrouve) Inclure(Listes[section], 1);
    // The search moved the table. For the teachers this return is essential, as the current record
    // is read again just below to list the owner.
    AllerAEnregistrement(table, courant);
  }
  Inclure(Listes[SectionProfesseurs], TableProfesseurs->Identifiant);
  AjouterTout(TableCivilites, Listes[SectionCivilites]);
  AjouterTout(TableNiveaux, Listes[SectionNiveaux]);

  std::set<uint32_t> services, classes, groupes, eleves, devoirs;
  Parcourir(TableServices, [&](const TypeService& s, uint32_t n) {
    if (s.Professeur == professeur) services.insert(n);
  });
  // A second pass is needed because a sub-service may come before its parent in record order. It
  // is taken through its parent, whatever its own teacher field holds.
  Parcourir(TableServices, [&](const TypeService& s, uint32_t n) {
    if (services.count(s.Parent) != 0) services.insert(n);
  });
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    for (uint32_t n : services) {
      AllerAEnregistrement(TableServices, n);
      if (StatutTable <= 0) continue;
      // This section is listed by position in index 2, unlike the neighbouring ones, which take
      // identifiers.
      Inclure(Listes[SectionServices], PositionDansIndex(TableServices, 2));
      if (TableServices->Classe != 0) classes.insert(TableServices->Classe);
      if (TableServices->Groupe != 0) groupes.insert(TableServices->Groupe);
      // The same field points to a subject or to a sub-subject depending on EstService. The
      // conversion replaces the record number by the identifier in place, hence the local copy;
      // only one of the two tests below can reach it.
      uint32_t matiere = TableServices->Matiere;
      if (TableServices->EstService != 0 && IdentifiantDEnregistrement(matiere, SectionMatieres) && matiere != 0)
        Inclure(Listes[SectionMatieres], matiere);
      // A sub-service needs its sub-subject, or the merge cannot bring it back.
      if (TableServices->EstService == 0 && IdentifiantDEnregistrement(matiere, SectionSousMatieres) && matiere != 0)
        Inclure(Listes[SectionSousMatieres], matiere);
    }
  }
  for (uint32_t c : classes) {
    // The conversion writes into its argument and the elements of a set are constant, so it works
    // on a copy. A number that cannot be converted, or that gives 0, is left out.
    uint32_t id = c;
    if (IdentifiantDEnregistrement(id, SectionClasses) && id != 0) Inclure(Listes[SectionClasses], id);
  }
  for (uint32_t g : groupes) {
    uint32_t id = g;
    if (IdentifiantDEnregistrement(id, SectionGroupes) && id != 0) Inclure(Listes[SectionGroupes], id);
  }
  Parcourir(TableRelationsClasseEleve, [&](const TypeRelationClasseEleve& r, uint32_t) {
    // The links give both their own identifier for the list and the student's record number for
    // the set. Students coming from classes and from groups meet in one set, so each is converted
    // once.
    if (classes.count(r.Classe) == 0) return;
    Inclure(Listes[SectionRelationsClasseEleve], r.Identifiant);
    eleves.insert(r.Eleve);
  });
  Parcourir(TableRelationsGroupeEleve, [&](const TypeRelationGroupeEleve& r, uint32_t) {
    if (groupes.count(r.Groupe) == 0) return;
    Inclure(Listes[SectionRelationsGroupeEleve], r.Identifiant);
    eleves.insert(r.Eleve);
  });
  for (uint32_t e : eleves) {
    uint32_t id = e;
    if (IdentifiantDEnregistrement(id, SectionEleves) && id != 0) Inclure(Listes[SectionEleves], id);
  }
  // Record numbers of the period links kept, which the student links refer to through Lien. This
  // pass must come before the one on the student links.
  std::set<uint32_t> liensPeriodes;
  Parcourir(TableRelationsPeriodeService, [&](const TypeRelationPeriodeService& r, uint32_t n) {
    if (services.count(r.Service) == 0) return;
    Inclure(Listes[SectionRelationsPeriodeService], r.Identifiant);
    liensPeriodes.insert(n);
  });
  // The students' bonus or malus on those links.
  Parcourir(TableRelationsEleveService, [&](const TypeRelationEleveService& r, uint32_t) {
    if (liensPeriodes.count(r.Lien) != 0) Inclure(Listes[SectionRelationsEleveService], r.Identifiant);
  });
  Parcourir(TableDevoirs, [&](const TypeDevoir& d, uint32_t n) {
    if (services.count(d.Service) == 0) return;
    Inclure(Listes[SectionDevoirs], d.Identifiant);
    // The grades are matched on these record numbers, so the assignments must be gathered before
    // the grades are walked.
    devoirs.insert(n);
  });
  Parcourir(TableRelationsDevoirService, [&](const TypeRelationDevoirService& r, uint32_t) {
    if (services.count(r.Service) != 0) Inclure(Listes[SectionRelationsDevoirService], r.Identifiant);
  });
  Parcourir(TableNotesDEleve, [&](const TypeNoteDEleve& r, uint32_t n) {
    // Grades are listed by record number, not by identifier.
    if (devoirs.count(r.Devoir) != 0) Inclure(Listes[SectionNotesDEleve], n);
  });
  Parcourir(TableAppreciations, [&](const TypeAppreciation& r, uint32_t) {
    if (services.count(r.Service) != 0) Inclure(Listes[SectionAppreciations], r.Identifiant);
  });
}

// Builds the name from the current teacher record, without folder or extension: label, origin
// base, then the generation on at least two digits, so 7 gives "label - origin - 07" and 123 stays
// "123". With NomFichierDOS set, the label alone is the name and carries no generation.
QString NomCopieProfesseur() {
  QString label;
  NomFichierProfesseur(NomFichierDOS != 0, label);
  label = NomFichierSimple(label.trimmed());
  if (NomFichierDOS != 0) return label;
  QString origine = NomFichierSimple(PartieAvantPoint(NomBaseOrigine.EnQString()));
  uint32_t generation = TableProfesseurs != nullptr ? TableProfesseurs->Generation : 0;
  return label + QStringLiteral(" - ") + origine + QStringLiteral(" - ") + QStringLiteral("%1").arg(generation, 2, 10, QChar(u'0'));
}

QString ModeleCopiesProfesseur() {
  QString nom = NomCopieProfesseur();
  if (NomFichierDOS != 0) return nom;
  qsizetype tiret = nom.lastIndexOf(QStringLiteral(" - "));
  return nom.left(tiret + 3) + QStringLiteral("??");
}

// Reads the generation back from the digits that end the file name: "label - origin - 07.tut"
// gives 7, and a name that does not end in a digit gives 0.
uint32_t NumeroGeneration(const QString& Chemin) {
  QString nom = QFileInfo(Chemin).fileName();
  qsizetype point = nom.lastIndexOf(u'.');
  if (point > 0) nom = nom.left(point);
  qsizetype debut = nom.size();
  while (debut > 0 && nom[debut - 1].isDigit() && nom[debut - 1].unicode() < 128) --debut;
  if (debut == nom.size()) return 0;
  // Eight digits at most are converted, which fits 32 bits: a run of 123456789 is read as
  // 12345678.
  return nom.mid(debut).left(8).toUInt();
}

// Works on the current teacher record, which the caller must have chosen. Nom receives the name
// without folder or extension, whether or not the writing succeeded.
bool GenererCopieProfesseur(const QString& Dossier, QString& Nom) {
  if (TableProfesseurs == nullptr) return false;
  // The generation is raised and stored before the name is built, so that the file name and the
  // teacher record inside the copy carry the same number.
  TableProfesseurs->Generation += 1;
  ModifierEnregistrement(TableProfesseurs);
  MarquerBaseModifiee();
  QString nom = NomCopieProfesseur();
  AfficherProfesseurEnCours(nom);
  // Both flags are up only while the base is written; table writers such as EcrireTableGroupes
  // read ModeCopieProfesseur to adapt their records. They are then set to false, not put back to
  // their former values.
  ModeCopieProfesseur = true;
  EstCopieProfesseur = true;
  bool ecrit = EcrireBase(Dossier + u'/' + nom + QStringLiteral(".tut"), false);
  ModeCopieProfesseur = false;
  EstCopieProfesseur = false;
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
  // The remembered folder is proposed only if it is not empty and either the current directory or
  // that folder already holds .tut files; otherwise the folder of the open base is proposed.
  if (dossier.isEmpty() || (!contientCopies(QDir::currentPath()) && !contientCopies(dossier)))
    dossier = FichierKAL.Repertoire();
  ChoisirRepertoireCopies(dossier);
  // An empty folder after the choice ends the generation before any setting or record is changed.
  if (dossier.isEmpty()) return;
  if (EstSurSupportAmovible(dossier)) {
    // Writing is tried on the removable medium by making a directory at its root. This comes
    // before auto-save is suspended, so the early return has nothing to put back.
    QString essai = QStorageInfo(dossier).rootPath() + QStringLiteral("/temp");
    if (!QDir().mkdir(essai)) {
      AfficherMessage(true, Traduire("KalFichierDisquetteProtegee", QStringLiteral("La disquette est protégée en écriture !")),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
      return;
    }
    QDir().rmdir(essai);
  }
  // Auto-save is suspended while the copies are written. Any exit added between here and the
  // restoration below would leave it off.
  const bool sauvegardeAuto = SauvegardeAutoActive;
  SauvegardeAutoActive = false;
  AppliquerSauvegardeAuto();
  EcrireParametreSession(CleRepertoireCopies, dossier);

  std::vector<uint32_t> professeurs;
  // A current teacher above record 1 gets his copy alone; otherwise the selected teachers are
  // processed.
  if (ProfesseurCourant > 1)
    professeurs.push_back(ProfesseurCourant);
  else
    professeurs = ProfesseursSelectionnes();
  PreparerProgression(static_cast<int32_t>(professeurs.size()));

  {
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    // Both flags are cleared here because the loop reads them after each teacher as its signal to
    // stop; one left over from an earlier loading would end it after the first copy.
    EchecChargement = false;
    RefusChargement = false;
    for (uint32_t p : professeurs) {
      AllerAEnregistrement(TableProfesseurs, p);
      if (StatutTable <= 0) continue;
      QString nom;
      GenererCopieProfesseur(dossier, nom);
      SauverAppreciationsGeneriques(dossier, false);
      // Copies written before the stop remain in the folder.
      if (EchecChargement || RefusChargement) break;
    }
  }
  SauvegardeAutoActive = sauvegardeAuto;
  AppliquerSauvegardeAuto();

  QString texte;
  if (EchecChargement || RefusChargement)
    texte = Traduire("KalFichierGenerationInterrompue", QStringLiteral("Génération interrompue !"));
  else if (professeurs.size() == 1)
    texte = Traduire("KalFichierSuccesGeneration", QStringLiteral("Génération de la copie effectuée avec succès !"));
  else
    texte = Traduire("KalFichierSuccesGenerations", QStringLiteral("Génération des copies effectuée avec succès !"));
  AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
}

// Reads only the header of the file, reports what it found in Info and Erreurs, then puts back the
// global state the header reader overwrites.
void ExaminerCopieProfesseur(const QString& Chemin, InfoCopieProfesseur& Info, uint32_t& Erreurs) {
  Erreurs = 0;
  // Clearing first means that a missing file leaves Info empty instead of showing the previous
  // copy.
  Info = InfoCopieProfesseur{};
  if (!QFileInfo::exists(Chemin)) {
    Erreurs = ErreurCopieAbsente;
    return;
  }
  Info.Chemin = Chemin;
  // Everything the header reader touches is put back: the open base is not changed.
  const uint32_t b = ProfesseurCourant;
  // c becomes the identifier of the current teacher, since the header names the owner by
  // identifier while ProfesseurCourant is a record number. Without a current teacher it stays 0.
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
  // A file that cannot be opened leaves the buffer empty, and the header reader is then given a
  // stream of 0 bytes.
  if (fichier.open(QIODevice::ReadOnly)) octets = fichier.read(TailleEnteteBase);
  EchecChargement = false;
  RefusChargement = false;
  TFluxLecture flux(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size()));
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  contexte.Fusion = true;
  if (LireEnteteBase(flux, contexte, true, erreurs)) {
    Info.Proprietaire = IdentifiantProprietaire;
    // The generation comes from the file name, not from the header, so a renamed file shows
    // another one.
    Info.Generation = NumeroGeneration(Chemin);
    // At most one of these errors is added to those of the header reader, the first that applies.
    // The owner is compared only when a teacher above record 1 is current: if that teacher's
    // identifier is 12, a copy owned by 9 is reported as another teacher's.
    if (IdentifiantProprietaire == 1)
      erreurs |= ErreurCopieVersionEnseignant;
    else if (IdentifiantBaseCopie != IdentifiantBase)
      erreurs |= ErreurCopieAutreBase;
    else if (b > 1 && c != IdentifiantProprietaire)
      erreurs |= ErreurCopieAutreProfesseur;
  }
  Erreurs = erreurs;

  // The results were copied out above, so the globals can go back. A global that the header reader
  // starts to modify must be added both to the saved values and to this list.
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

// Merges a returned copy into the open base and, if asked, writes a new copy for its owner in the
// same folder. True means the copy was merged without failure or refusal.
bool ImporterCopieProfesseur(const QString& Chemin) {
  const uint32_t s = ProfesseurCourant;
  RegenererCopie = RegenererParDefaut;
  // The school base as it is, put back when the copy fails halfway through.
  const std::vector<uint8_t> image = ImageBase();
  const uint32_t proprietaireAvant = IdentifiantProprietaire;
  const bool copieAvant = EstCopieProfesseur;
  const BlocCompteurs originesAvant = DerniersIdentifiantsOrigine;
  // The correspondences must exist before the copy is read, and are released on every path, before
  // the result is examined.
  CreerTableCorrespondances();
  ModeCopieProfesseur = true;
  EstCopieProfesseur = true;
  bool fusionnee = OuvrirBase(Chemin);
  // The owner of the copy, as a record of the open base.
  // The teachers' reader left the owner's identifier in the open base in IdentifiantProprietaire.
  uint32_t proprietaire = 0;
  // Lowered before the search because it is passed to it as an argument: the owner is looked for
  // in the open base, no longer in the terms of the copy.
  ModeCopieProfesseur = false;
  if (fusionnee && !EchecChargement) {
    // id goes in as an identifier and comes out as a record number. proprietaire stays 0 if the
    // owner is not found, which rules out the regeneration.
    uint32_t id = IdentifiantProprietaire;
    if (EnregistrementDIdentifiant(id, SectionProfesseurs, ModeCopieProfesseur)) proprietaire = id;
  }
  EstCopieProfesseur = false;
  DetruireTableCorrespondances();

  // Only a failed reading puts the image back. A refusal goes on to the last return, which answers
  // false.
  if (EchecChargement) {
    ProfesseurCourant = s;
    IdentifiantProprietaire = proprietaireAvant;
    EstCopieProfesseur = copieAvant;
    DerniersIdentifiantsOrigine = originesAvant;
    // If the image cannot be put back either, the message also asks for the base to be reloaded
    // before another try.
    const bool remise = RestaurerImageBase(image);
    QString texte = QStringLiteral("Une erreur s'est produite pendant la lecture d'une base professeur.");
    if (!remise)
      texte += QStringLiteral("\r\n") + QStringLiteral("Vous devez recharger votre base Eskolan avant de réessayer la fusion.");
    AfficherMessage(true, texte, QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  if (fusionnee && !RefusChargement && RegenererCopie && proprietaire != 0) {
    const QString dossier = QFileInfo(Chemin).absolutePath();
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    // GenererCopieProfesseur works on the current teacher record, so the owner is made current;
    // the guard gives the former position back on return.
    AllerAEnregistrement(TableProfesseurs, proprietaire);
    // The current teacher is put back before the new copy is written, so the writing does not run
    // under a value left by the merge.
    ProfesseurCourant = s;
    QString nom;
    GenererCopieProfesseur(dossier, nom);
    SauverAppreciationsGeneriques(dossier, false);
    if (!FusionSilencieuse)
      AfficherMessage(true, QStringLiteral("Génération du fichier ") + nom + QStringLiteral(".tut") + QStringLiteral(" terminée !"),
                      QString(), GenreInformation, Boutons({BoutonOK}));
    return true;
  }
  ProfesseurCourant = s;
  return fusionnee && !RefusChargement;
}
