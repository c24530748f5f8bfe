/*
 * Imports the GEP export of a folder by following a dependency graph of data kinds and dBase
 * files. ConstruireGrapheGEP fills TableNoeudsGEP and TableLiensGEP according to ModeImportGEP,
 * which must be set first, and marks which files are present. NoeudManquant and NoeudDisponible
 * answer questions by walking the links, and the user can switch kinds on and off.
 * ImporterDonneesGEP then walks each selected kind depth first and passes its files, with their
 * record callbacks, to the reader. Two guards put the old data back when an import fails.
 */
#include "KalGEP.h"

#include "Comparai.h"
#include "Interaction.h"
#include "KalAbsence.h"
#include "KalCalcul.h"
#include "KalDevoir.h"
#include "KalFichier.h"
#include "KalImportGEP.h"
#include "KalSequenceAbsence.h"
#include "KalTablesGEP.h"
#include "Longset.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QDir>

#include <cstring>
#include <optional>
#include <set>
#include <vector>

TypeNoeudGEP* TableNoeudsGEP = nullptr;
TypeLienGEP* TableLiensGEP = nullptr;
TPile PileNoeudsGEP;
TPile PileLiensGEP;
TypeFichierManquant* TableFichiersManquants = nullptr;
// Read when the graph is built and again when the data is imported, so it must not change between
// the two.
uint8_t ModeImportGEP = 1;
int32_t FichiersGEPPresents = 0;
QString RepertoireGEP;
// Holds a table only while a MiseDeCoteAbsences is alive; that object restores or frees it.
TypeAbsence* AbsencesMisesDeCoteGEP = nullptr;

namespace {

struct DefinitionFichier {
  const char* Nom;
  const char* Description;
  RappelDBase Rappel;
};

// This order is the order of the import, since these nodes are created first and
// ImporterDonneesGEP goes through them by number. The names must match those in Liens to the
// letter: CreerLien drops a link when one of its ends is not found.
const char* const Genres[] = {"Matières", "Professeurs", "Classes", "Mefs", "Liens Mefs/classe",
                              "Responsables", "Groupes", "Liens groupe/élèves", "Liens groupe/classe",
                              "Elèves", "Absences", "Services", "Devoirs", "Notes"};

const DefinitionFichier Fichiers[] = {
    {"F_TMT.DBF", "(Liste des matières)", ImporterF_TMT},
    {"F_IND.DBF", "(Liste des professeurs)", ImporterF_IND},
    {"F_DIV.DBF", "(Liste des classes)", ImporterF_DIV},
    {"F_MEF.DBF", "(Liste des Mefs)", ImporterF_MEF},
    {"F_DAF.DBF", "(Liens classes/Mefs)", ImporterF_DAF},
    {"F_ERE.DBF", "(Liste des responsables)", ImporterF_ERE},
    {"F_GRO.DBF", "(Liste des groupes)", ImporterF_GRO},
    {"F_EAG.DBF", "(Liens groupes/élèves)", ImporterF_EAG},
    {"F_GPD.DBF", "(Liens groupes/classes)", ImporterF_GPD},
    {"F_ELE.DBF", "(Liste des élèves)", ImporterF_ELE},
    {"F_TABN.DBF", "", ImporterF_TABN},
    {"F_ETO.DBF", "", ImporterF_ETO},
    {"F_SIT.DBF", "", ImporterF_SIT},
    {"F_NOMA.DBF", "(Séquences)", ImporterF_NOMA},
    {"F_CAL.DBF", "(Premier jour de l'année)", ImporterF_CAL},
    {"F_CALEND.DBF", "(Jours fériés)", ImporterF_CALEND},
    {"F_EABS.DBF", "(Liste des absences)", ImporterF_EABS},
    {"F_MEN.DBF", "(Liste des services)", ImporterF_MEN},
    {"F_ENCT.DBF", "(Liste des devoirs)", ImporterF_ENCT},
    {"F_ENMEN.DBF", "(Services de notation)", ImporterF_ENMEN},
    {"F_ENCN.DBF", "(Liste des notes)", ImporterF_ENCN},
};

// De is a kind; Vers is a kind or a file. Only links with Obligatoire set can make De count as
// missing. The order of a kind's links is the order in which its files are read.
struct DefinitionLien {
  const char* De;
  const char* Vers;
  bool Obligatoire;
};

// The optional files that a kind's record callbacks look up come before its own file.
const DefinitionLien Liens[] = {
    {"Matières", "F_TMT.DBF", true},
    {"Professeurs", "F_IND.DBF", true},
    {"Classes", "F_DIV.DBF", true},
    {"Classes", "Professeurs", false},
    {"Mefs", "F_MEF.DBF", true},
    {"Liens Mefs/classe", "Mefs", true},
    {"Liens Mefs/classe", "Classes", true},
    {"Liens Mefs/classe", "F_DAF.DBF", true},
    {"Responsables", "F_TABN.DBF", false},
    {"Responsables", "F_SIT.DBF", false},
    {"Responsables", "F_ERE.DBF", true},
    {"Groupes", "F_GRO.DBF", true},
    {"Liens groupe/élèves", "Groupes", true},
    {"Liens groupe/élèves", "Elèves", true},
    {"Liens groupe/élèves", "F_EAG.DBF", true},
    {"Liens groupe/classe", "Groupes", true},
    {"Liens groupe/classe", "Classes", true},
    {"Liens groupe/classe", "F_GPD.DBF", true},
    {"Elèves", "F_TABN.DBF", false},
    {"Elèves", "F_ETO.DBF", false},
    {"Elèves", "F_ELE.DBF", true},
    {"Elèves", "Matières", false},
    {"Elèves", "Classes", false},
    {"Elèves", "Mefs", false},
    {"Elèves", "Responsables", false},
    {"Absences", "F_NOMA.DBF", true},
    {"Absences", "F_CAL.DBF", true},
    {"Absences", "F_CALEND.DBF", true},
    {"Absences", "F_EABS.DBF", true},
    {"Services", "Matières", true},
    {"Services", "Professeurs", true},
    {"Services", "Classes", true},
    {"Services", "Groupes", true},
    {"Services", "F_MEN.DBF", true},
    {"Devoirs", "Services", true},
    {"Devoirs", "F_ENMEN.DBF", true},
    {"Devoirs", "F_ENCT.DBF", true},
    {"Notes", "Elèves", true},
    {"Notes", "Devoirs", true},
    {"Notes", "F_ENCN.DBF", true},
};

// Kinds switched off by ConstruireGrapheGEP when students are imported into the open base.
const char* const GenresHorsImportEleves[] = {"Services", "Devoirs", "Notes"};

const char* const FichiersAbsences[] = {"F_EABS.DBF", "F_NOMA.DBF", "F_CAL.DBF", "F_CALEND.DBF"};

// The tables are created before their keys because each key is the address of a member of the
// current record. Nodes are indexed by name, which NumeroNoeud searches; links by De, then Vers.
void CreerTablesGraphe() {
  DetruireGrapheGEP();
  CreerTable(TableNoeudsGEP, 0, 1);
  DefinirIndex(TableNoeudsGEP, 1, 1, true);
  DefinirCle(TableNoeudsGEP, 1, 1, &TableNoeudsGEP->Nom, sizeof TableNoeudsGEP->Nom, ComparaisonString);
  CreerTable(TableLiensGEP, 0, 1);
  DefinirIndex(TableLiensGEP, 1, 2, true);
  DefinirCle(TableLiensGEP, 1, 1, &TableLiensGEP->De, 4, ComparaisonCardinaux);
  DefinirCle(TableLiensGEP, 1, 2, &TableLiensGEP->Vers, 4, ComparaisonCardinaux);
}

// The name of a file of the folder spelt any way, empty when none.
QString NomDansRepertoire(const QStringList& Presents, const QString& Nom) {
  // The folder's own spelling is returned, because a path built from "F_ELE.DBF" would not open
  // "f_ele.dbf" on a case-sensitive file system. The first match wins.
  for (const QString& p : Presents)
    if (p.compare(Nom, Qt::CaseInsensitive) == 0) return p;
  return QString();
}

// The record is cleared first so that nothing of the previous node remains, above all its
// EstFichier and Rappel. For a kind, Drapeau 1 means selected.
void CreerGenre(const char* Nom) {
  std::memset(static_cast<void*>(TableNoeudsGEP), 0, sizeof(TypeNoeudGEP));
  TableNoeudsGEP->Drapeau = 1;
  TableNoeudsGEP->Nom.Affecter(Utf8(Nom));
  AjouterEnregistrement(TableNoeudsGEP);
}

// The node is created even when the file is absent, with Drapeau left at 0, so that links can
// point to it and the lists of missing files can name it. For a file, Drapeau 1 means present.
void CreerFichier(const DefinitionFichier& Definition, const QStringList& Presents) {
  std::memset(static_cast<void*>(TableNoeudsGEP), 0, sizeof(TypeNoeudGEP));
  TableNoeudsGEP->EstFichier = 1;
  TableNoeudsGEP->Nom.Affecter(Utf8(Definition.Nom));
  TableNoeudsGEP->Description.Affecter(Utf8(Definition.Description));
  TableNoeudsGEP->Rappel = Definition.Rappel;
  const QString trouve = NomDansRepertoire(Presents, Utf8(Definition.Nom));
  if (!trouve.isEmpty()) {
    TableNoeudsGEP->Drapeau = 1;
    TableNoeudsGEP->NomTrouve.Affecter(trouve);
    ++FichiersGEPPresents;
  }
  AjouterEnregistrement(TableNoeudsGEP);
}

// Clears and refills the current record of TableNoeudsGEP to search by name, so a caller must load
// a record again before changing it. Gives 0 when the name is unknown.
uint32_t NumeroNoeud(const char* Nom) {
  std::memset(static_cast<void*>(TableNoeudsGEP), 0, sizeof(TypeNoeudGEP));
  TableNoeudsGEP->Nom.Affecter(Utf8(Nom));
  ChercherCle(TableNoeudsGEP, 1);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableNoeudsGEP) : 0;
}

void CreerLien(const DefinitionLien& Definition) {
  const uint32_t de = NumeroNoeud(Definition.De);
  const uint32_t vers = NumeroNoeud(Definition.Vers);
  if (de == 0 || vers == 0) return;
  TableLiensGEP->Obligatoire = Definition.Obligatoire ? 1 : 0;
  TableLiensGEP->De = de;
  TableLiensGEP->Vers = vers;
  AjouterEnregistrement(TableLiensGEP);
}

// Returns a copy, so the recursive walks can move the table without changing the node they are
// working on.
TypeNoeudGEP Noeud(uint32_t Numero) {
  GardePosition garde(TableNoeudsGEP, PileNoeudsGEP);
  AllerAEnregistrement(TableNoeudsGEP, Numero);
  return *TableNoeudsGEP;
}

// The links from a node, in creation order.
std::vector<TypeLienGEP> LiensDe(uint32_t Numero) {
  std::vector<TypeLienGEP> liens;
  if (TableLiensGEP == nullptr) return liens;
  GardePosition garde(TableLiensGEP, PileLiensGEP);
  const uint32_t n = NombreEnregistrements(TableLiensGEP);
  // Goes by record number and not through the index, which would sort the links by Vers and lose
  // the reading order set in Liens.
  for (uint32_t i = 1; i <= n; ++i) {
    AllerAEnregistrement(TableLiensGEP, i);
    if (StatutTable > 0 && TableLiensGEP->De == Numero) liens.push_back(*TableLiensGEP);
  }
  return liens;
}

// A node is missing when its own Drapeau is not 1 or when a required link leads, at any depth, to
// a missing node; optional links do not count. Without F_MEN.DBF, "Services" is missing, and so
// are "Devoirs" and "Notes", which depend on it. The recursion ends because Liens has no cycle.
bool NoeudManquant(uint32_t Numero) {
  const TypeNoeudGEP n = Noeud(Numero);
  if (n.Drapeau != 1) return true;
  if (n.EstFichier) return false;
  for (const TypeLienGEP& l : LiensDe(Numero))
    if (l.Obligatoire && NoeudManquant(l.Vers)) return true;
  return false;
}

bool NoeudDisponible(uint32_t Numero) {
  const TypeNoeudGEP n = Noeud(Numero);
  if (n.Drapeau == 0) return false;
  if (n.EstFichier) return true;
  // Required links first, so that the order in which the files are read changes nothing.
  std::vector<TypeLienGEP> liens;
  for (const TypeLienGEP& l : LiensDe(Numero))
    if (l.Obligatoire) liens.push_back(l);
  for (const TypeLienGEP& l : LiensDe(Numero))
    if (!l.Obligatoire) liens.push_back(l);
  // Stays true when the only links are required files that are present, as for "Matières" with
  // F_TMT.DBF.
  bool reponse = true;
  for (const TypeLienGEP& l : liens) {
    const TypeNoeudGEP cible = Noeud(l.Vers);
    if (l.Obligatoire && cible.EstFichier) {
      if (cible.Drapeau == 1) continue;
      return false;
    }
    reponse = NoeudDisponible(l.Vers);
    if (reponse) return true;
  }
  return reponse;
}

QString CheminFichier(const TypeNoeudGEP& Fichier) {
  return QDir(RepertoireGEP).absoluteFilePath(Fichier.NomTrouve.EnQString());
}

// Reads one file of the export; an error that does not name the file (a conversion error of
// a field) is raised again with its name.
void LireFichierGEP(const LectureFichierGEP& Lecture, const QString& Chemin, RappelDBase Rappel) {
  try {
    Lecture(Chemin, Rappel);
  } catch (const EDBError&) {
    // The errors of the dBase reader already carry the file name, so adding it here would show it
    // twice.
    throw;
  } catch (const EConvertError& e) {
    throw EDBError((Utf8("Fichier ") + Chemin + QStringLiteral(" : ") + QString::fromUtf8(e.what())).toStdString());
  }
}

// State of one import: Visites holds the numbers of the kinds already walked through a link, Lus
// the paths of the files already read.
struct Parcours {
  const LectureFichierGEP& Lecture;
  TypeTableauIndices Visites;
  std::set<QString> Lus;
};

// The links of one kind, depth first; the walk of these links ends at the first missing
// target not yet visited, except an optional file placed before a required link.
void ParcourirGenre(Parcours& P, uint32_t Genre) {
  const std::vector<TypeLienGEP> liens = LiensDe(Genre);
  for (std::size_t i = 0; i < liens.size(); ++i) {
    const TypeLienGEP& l = liens[i];
    const TypeNoeudGEP cible = Noeud(l.Vers);
    if (cible.EstFichier && cible.Drapeau == 1) {
      const QString chemin = CheminFichier(cible);
      // A file can be read several times in one import: F_TMT.DBF is read for "Matières" itself
      // and again when "Elèves" leads there. insert gives true only for a new path, so
      // PremiereLecture tells the callbacks which reading this is.
      RefusGEP.PremiereLecture = P.Lus.insert(chemin).second;
      if (cible.Nom == "F_ELE.DBF") RefusGEP.ElevesDeLExportLus = true;
      LireFichierGEP(P.Lecture, chemin, cible.Rappel);
      continue;
    }
    const bool visite = ContientElement(l.Vers, P.Visites);
    // If F_TABN.DBF is absent, "Elèves" goes on, because the required F_ELE.DBF comes later. If
    // "Classes" is switched off, the walk of "Elèves" stops there, after F_ELE.DBF has been read;
    // "Mefs" and "Responsables" are then reached only by their own turn in ImporterDonneesGEP.
    if (NoeudManquant(l.Vers)) {
      if (visite) continue;
      bool obligatoireEnSuite = false;
      for (std::size_t j = i + 1; j < liens.size(); ++j) obligatoireEnSuite = obligatoireEnSuite || liens[j].Obligatoire;
      if (!l.Obligatoire && cible.EstFichier && obligatoireEnSuite) continue;
      return;
    }
    if (visite || cible.EstFichier) continue;
    ParcourirGenre(P, l.Vers);
    // Marked only once walked to the end, which is enough because the links have no cycle that
    // could lead back here.
    AjouterElement(l.Vers, P.Visites);
  }
}

// Sets the base's absences aside for the time of an import and frees them afterwards,
// whatever ends the import. Absences read again as they were keep their identifiers.
class MiseDeCoteAbsences {
 public:
  // The counter is saved before the new table is made. The table is moved, not copied, and
  // TableAbsences is cleared before CreerTableAbsences, so that the old table has a single owner.
  explicit MiseDeCoteAbsences(bool Active) : Active(Active), CompteurAvant(CompteurAbsences) {
    if (!Active) return;
    DetruireTable(AbsencesMisesDeCoteGEP);
    AbsencesMisesDeCoteGEP = TableAbsences;
    TableAbsences = nullptr;
    CreerTableAbsences();
  }
  void Valider() {
    if (Active) ReprendreIdentifiantsAbsences(AbsencesMisesDeCoteGEP, CompteurAvant);
    // Set last: if ReprendreIdentifiantsAbsences raises, the destructor still puts the old
    // absences back.
    Validee = true;
  }
  ~MiseDeCoteAbsences() {
    // An import that fails puts the absences set aside back in their place.
    if (Active && !Validee && AbsencesMisesDeCoteGEP != nullptr) {
      DetruireTableAbsences();
      TableAbsences = AbsencesMisesDeCoteGEP;
      // Cleared so that the DetruireTable below does not free the table just put back.
      AbsencesMisesDeCoteGEP = nullptr;
      CompteurAbsences = CompteurAvant;
    }
    DetruireTable(AbsencesMisesDeCoteGEP);
    AbsencesMisesDeCoteGEP = nullptr;
  }
  // Two copies would both restore or free the same table.
  MiseDeCoteAbsences(const MiseDeCoteAbsences&) = delete;
  MiseDeCoteAbsences& operator=(const MiseDeCoteAbsences&) = delete;

 private:
  bool Active;
  bool Validee = false;
  int32_t CompteurAvant;
};

// The record number of the kind "Absences", 0 when the graph has none.
uint32_t GenreAbsences() {
  const uint32_t n = NombreNoeudsGEP();
  for (uint32_t i = 1; i <= n; ++i)
    if (Noeud(i).Nom == "Absences") return i;
  return 0;
}

void LectureParDefaut(const QString& Chemin, RappelDBase Rappel) {
  // Without a callback the file is not even opened.
  if (Rappel != nullptr) LireFichierDBase(Chemin, Rappel);
}

// Absences alone: the export's students tell whose each GEP number is, so that an absence
// goes only to the student of the base the number names in both.
void LireElevesPourAbsences(Parcours& P, const QString& Chemin) {
  RefusGEP.ElevesDeLExportLus = true;
  LireFichierGEP(P.Lecture, Chemin, ImporterF_ELE);
}

}  // namespace

// Gives an empty text when the folder has no F_ELE.DBF in any spelling, which ImporterDonneesGEP
// takes as a reason to refuse an import of absences alone.
QString CheminElevesGEP(const QString& Repertoire) {
  const QString nom = NomDansRepertoire(QDir(Repertoire).entryList(QDir::Files | QDir::Hidden), Utf8("F_ELE.DBF"));
  return nom.isEmpty() ? QString() : QDir(Repertoire).absoluteFilePath(nom);
}

QString MessageAbsencesSansElevesGEP() {
  return Utf8("Importation GEP : aucune absence n'a été importée ; la base garde les siennes, ses séquences et son "
              "calendrier.\n"
              "Le fichier F_ELE.DBF (Liste des élèves) de l'export manque dans ce répertoire : il est nécessaire pour "
              "vérifier à quel élève de la base chaque numéro GEP correspond ; sans lui, une absence pourrait aller à "
              "l'élève qui portait ce numéro auparavant. Placez-le avec les fichiers des absences, puis importez à "
              "nouveau.");
}

// The pointers are set to null because the other functions test them to know whether a graph
// exists.
void DetruireGrapheGEP() {
  DetruireTable(TableNoeudsGEP);
  TableNoeudsGEP = nullptr;
  DetruireTable(TableLiensGEP);
  TableLiensGEP = nullptr;
}

uint32_t NombreNoeudsGEP() { return TableNoeudsGEP != nullptr ? NombreEnregistrements(TableNoeudsGEP) : 0; }

// Replaces any earlier graph. The result is false only when absences alone are wanted and none of
// their four files is in the folder; the tables then exist but are empty. Nodes are created before
// links, since CreerLien looks both ends up by name.
bool ConstruireGrapheGEP(const QString& Repertoire) {
  CreerTablesGraphe();
  FichiersGEPPresents = 0;
  RepertoireGEP = Repertoire;
  const QStringList presents = QDir(Repertoire).entryList(QDir::Files | QDir::Hidden);
  if (ModeImportGEP == ImportGEPAbsences) {
    // None of the four: no graph and nothing listed.
    bool aucun = true;
    for (const char* f : FichiersAbsences) aucun = aucun && NomDansRepertoire(presents, Utf8(f)).isEmpty();
    if (aucun) return false;
    for (const char* f : FichiersAbsences)
      if (NomDansRepertoire(presents, Utf8(f)).isEmpty()) AjouterFichierManquant(Utf8(f));
    CreerGenre("Absences");
    for (const DefinitionFichier& f : Fichiers)
      for (const char* a : FichiersAbsences)
        if (std::strcmp(f.Nom, a) == 0) CreerFichier(f, presents);
    for (const DefinitionLien& l : Liens)
      if (std::strcmp(l.De, "Absences") == 0) CreerLien(l);
    return true;
  }
  for (const char* g : Genres) CreerGenre(g);
  for (const DefinitionFichier& f : Fichiers) CreerFichier(f, presents);
  for (const DefinitionLien& l : Liens) CreerLien(l);
  // Students into the open base: the base already has its services and assignments, and the
  // export's assignments have no key of their own to be found again by.
  if (ModeImportGEP == ImportGEPEleves)
    for (const char* g : GenresHorsImportEleves) {
      // NumeroNoeud has blanked the current record, so the node is loaded again before its flag is
      // changed; otherwise the write would erase its name.
      AllerAEnregistrement(TableNoeudsGEP, NumeroNoeud(g));
      TableNoeudsGEP->Drapeau = 0;
      ModifierEnregistrement(TableNoeudsGEP);
    }
  return true;
}

// Works on the current node of TableNoeudsGEP; with no graph or no current node the answer is
// true, where EstDisponible gives false.
bool EstManquant() {
  if (TableNoeudsGEP == nullptr) return true;
  const uint32_t n = NumeroEnregistrement(TableNoeudsGEP);
  return n == 0 || NoeudManquant(n);
}

bool EstDisponible() {
  if (TableNoeudsGEP == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TableNoeudsGEP);
  return n != 0 && NoeudDisponible(n);
}

// One zero flag is enough for false, be it an absent file or a kind switched off, so a graph for
// importing students is incomplete from the start. An empty graph gives true.
bool GrapheGEPComplet() {
  const uint32_t n = NombreNoeudsGEP();
  for (uint32_t i = 1; i <= n; ++i)
    if (Noeud(i).Drapeau == 0) return false;
  return true;
}

// Only kinds can be switched, since a file's flag records its presence in the folder. Kinds that
// require this one change with it: switching off "Groupes" makes "Services" missing.
void BasculerSelectionGenreGEP(uint32_t Numero) {
  if (TableNoeudsGEP == nullptr || Numero == 0 || Numero > NombreNoeudsGEP()) return;
  GardePosition garde(TableNoeudsGEP, PileNoeudsGEP);
  AllerAEnregistrement(TableNoeudsGEP, Numero);
  if (TableNoeudsGEP->EstFichier) return;
  TableNoeudsGEP->Drapeau = TableNoeudsGEP->Drapeau == 1 ? 0 : 1;
  ModifierEnregistrement(TableNoeudsGEP);
}

// The results are copies, so they stay valid after the graph is destroyed.
std::vector<CibleGEP> CiblesGEP(uint32_t Numero) {
  std::vector<CibleGEP> cibles;
  if (TableNoeudsGEP == nullptr) return cibles;
  for (const TypeLienGEP& l : LiensDe(Numero)) {
    const TypeNoeudGEP n = Noeud(l.Vers);
    CibleGEP c;
    c.Nom = n.Nom.EnQString();
    c.Description = n.Description.EnQString();
    c.Obligatoire = l.Obligatoire != 0;
    c.EstFichier = n.EstFichier != 0;
    c.Present = c.EstFichier && n.Drapeau == 1;
    c.Manquant = NoeudManquant(l.Vers);
    c.Disponible = NoeudDisponible(l.Vers);
    cibles.push_back(c);
  }
  return cibles;
}

// Before each call, both tables stand on the link and on its target, where the callback reads
// them. The number of the starting node is taken first because the loop moves TableNoeudsGEP. A
// callback returning true stops the walk and gives the result true.
bool ParcourirLiensDe(FonctionRappel Rappel, void* Donnees) {
  if (TableNoeudsGEP == nullptr || TableLiensGEP == nullptr || Rappel == nullptr) return false;
  const uint32_t origine = NumeroEnregistrement(TableNoeudsGEP);
  if (origine == 0) return false;
  GardePosition gardeNoeuds(TableNoeudsGEP, PileNoeudsGEP);
  GardePosition gardeLiens(TableLiensGEP, PileLiensGEP);
  const uint32_t n = NombreEnregistrements(TableLiensGEP);
  for (uint32_t i = 1; i <= n; ++i) {
    AllerAEnregistrement(TableLiensGEP, i);
    if (StatutTable <= 0 || TableLiensGEP->De != origine) continue;
    AllerAEnregistrement(TableNoeudsGEP, TableLiensGEP->Vers);
    if (Rappel(Donnees)) return true;
  }
  return false;
}

void ImporterDonneesGEP(const LectureFichierGEP& Lecture) {
  if (TableNoeudsGEP == nullptr) return;
  // Absences alone: without the export's students a number could give an absence to whoever
  // held it before, so nothing is replaced.
  const QString eleves = ModeImportGEP == ImportGEPAbsences ? CheminElevesGEP(RepertoireGEP) : QString();
  if (ModeImportGEP == ImportGEPAbsences && eleves.isEmpty()) {
    AfficherMessage(true, MessageAbsencesSansElevesGEP(), QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  if (ModeImportGEP == ImportGEPBase || ModeImportGEP == ImportGEPEleves) CreerTablesGEP();
  // Students into the open base: its absences are replaced only when absences are imported.
  const uint32_t genreAbsences = GenreAbsences();
  // When students are imported, one absent file among the four, or the kind switched off, is
  // enough for the base to keep its absences.
  const bool absences = ModeImportGEP == ImportGEPBase || ModeImportGEP == ImportGEPAbsences ||
                        (ModeImportGEP == ImportGEPEleves && genreAbsences != 0 && !NoeudManquant(genreAbsences));
  RefusGEP = {};
  // Into the open base: an import that fails leaves it as it was (declared first, so that it
  // puts the base back once the absences set aside are freed).
  std::optional<GardeBaseImport> garde;
  if (ModeImportGEP != ImportGEPBase) garde.emplace();
  MiseDeCoteAbsences miseDeCote(absences);
  // The braces matter: a temporary reader bound to the reference member of an aggregate lives as
  // long as p only when it is initialized this way.
  Parcours p{Lecture ? Lecture : LectureFichierGEP(LectureParDefaut), {}, {}};
  if (ModeImportGEP == ImportGEPAbsences) LireElevesPourAbsences(p, eleves);
  const uint32_t n = NombreEnregistrements(TableNoeudsGEP);
  for (uint32_t i = 1; i <= n; ++i) {
    const TypeNoeudGEP noeud = Noeud(i);
    if (noeud.Drapeau != 1 || noeud.EstFichier) continue;
    // Old sequences are deleted just before the new ones are read, and only if all four absence
    // files are there to replace them.
    if (noeud.Nom == "Absences" && !NoeudManquant(i)) ParcourirSequencesAbsence(SupprimerSequenceCourante, nullptr);
    ParcourirGenre(p, i);
  }
  LibererEnsemble(p.Visites);
  miseDeCote.Valider();
  CalculerStatistiquesDevoirs();
  // Validated last, so that an error while the statistics are computed still counts as a failed
  // import. The message about refusals comes after, when the import is already settled.
  if (garde) garde->Valider();
  const QString refus = MessageRefusGEP(RefusGEP);
  if (!refus.isEmpty()) AfficherMessage(true, refus, QString(), GenreInformation, Boutons({BoutonOK}));
}

// The mode is set before the graph is built, because it decides which kinds are switched off.
void ImporterElevesGEP(const QString& Repertoire) {
  ModeImportGEP = ImportGEPEleves;
  ConstruireGrapheGEP(Repertoire);
  Patienter2(Utf8("Importation des élèves GEP"), [] { ImporterDonneesGEP(); });
}

void CreerTableFichiersManquants() {
  DetruireTableFichiersManquants();
  CreerTable(TableFichiersManquants, 0, 1);
  DefinirIndex(TableFichiersManquants, 1, 1, true);
  DefinirCle(TableFichiersManquants, 1, 1, &TableFichiersManquants->Nom, sizeof TableFichiersManquants->Nom,
             ComparaisonString);
}

void DetruireTableFichiersManquants() {
  DetruireTable(TableFichiersManquants);
  TableFichiersManquants = nullptr;
}

// Creates the table on first use and never empties an existing one, so names pile up until
// CreerTableFichiersManquants starts a new list.
void AjouterFichierManquant(const QString& Nom) {
  if (TableFichiersManquants == nullptr) CreerTableFichiersManquants();
  std::memset(static_cast<void*>(TableFichiersManquants), 0, sizeof(TypeFichierManquant));
  TableFichiersManquants->Nom.Affecter(Nom);
  AjouterEnregistrement(TableFichiersManquants);
}

uint32_t NombreFichiersManquants() {
  return TableFichiersManquants != nullptr ? NombreEnregistrements(TableFichiersManquants) : 0;
}

namespace {

// The absent files that a kind requires, through the kinds it requires, in link order.
void AjouterFichiersRequisManquants(uint32_t Numero) {
  for (const TypeLienGEP& l : LiensDe(Numero)) {
    if (!l.Obligatoire) continue;
    // Kinds are followed whatever their flag, so files behind a kind that is switched off are
    // listed too.
    const TypeNoeudGEP n = Noeud(l.Vers);
    if (n.EstFichier && n.Drapeau != 1)
      AjouterFichierManquant(n.Nom.EnQString());
    else if (!n.EstFichier)
      AjouterFichiersRequisManquants(l.Vers);
  }
}

}  // namespace

// Leaves the mode, the graph and the list of missing files in place for the caller. The only
// required link of "Elèves" is F_ELE.DBF, so that is the one file this can list, and the result is
// true when it is present.
bool ExaminerElevesGEP(const QString& Repertoire) {
  ModeImportGEP = ImportGEPEleves;
  CreerTableFichiersManquants();
  ConstruireGrapheGEP(Repertoire);
  const uint32_t eleves = NumeroNoeud("Elèves");
  if (eleves == 0) return false;
  AjouterFichiersRequisManquants(eleves);
  return !NoeudManquant(eleves);
}
