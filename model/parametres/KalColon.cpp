/*
 * Holds the catalogue of list columns, one record for each kind of list and column, with its
 * flags, rank, titles and widths. ConstruireCatalogueColonnes builds it from the constant tables
 * and has to run first; CreerCatalogueColonnes then withdraws columns according to the rights,
 * NommerCatalogueColonnes sets the titles, and saved settings are laid over the result. These
 * steps work on the single current record behind TableColonnes and write it back with
 * ModifierEnregistrement, so each lookup replaces the record of the one before. The rest turns
 * column names into numbers, makes sort tables and keys, and caches the text of each student's
 * groups.
 */
#include "KalColon.h"

#include "KalFichier.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// Points at the current record of the catalogue; null until it is built and after it is destroyed,
// which the catalogue functions test before use.
TypeColonne* TableColonnes = nullptr;
TypeGroupesEleve* CacheGroupesEleves = nullptr;

namespace {

// A name's position is its column number and also its index in the matching table of definitions
// below, so both must be changed together. Position 0 is the dummy column, which lets 0 stand for
// an unknown name as well.
constexpr std::array<const char*, 4> NomsColonnesMatieres = {"ColMatiereBidon", "ColMatiereCode", "ColMatiereLibelle",
                                                             "ColMatiereEquivalence"};
constexpr std::array<const char*, 4> NomsColonnesProfesseurs = {"ColProfBidon", "ColProfCiv", "ColProfNom",
                                                                "ColProfPrenom"};
constexpr std::array<const char*, 5> NomsColonnesGroupes = {"ColGroupeBidon", "ColGroupeNom", "ColGroupeClasse",
                                                            "ColGroupeEffectif", "ColGroupeNotation"};
constexpr std::array<const char*, 8> NomsColonnesClasses = {
    "ColClasseBidon",    "ColClasseNom",           "ColClasseEffectif", "ColClasseNiveau",
    "ColClasseNotation", "ColClasseProfPrincipal", "ColClasseBulletin", "ColClasseDateConseil"};
// The student columns after "ColEleve"; the lists of groups and classes with their students
// have the first 29 with "ColGEleve" and "ColCEleve".
constexpr std::array<const char*, 43> MotsColonnesEleves = {
    "Bidon",       "Nom",         "Prenom",      "Naissance",   "Sexe",        "Classe",      "Lieu",
    "Nation",      "Majeur",      "Pupille",     "Orphelin",    "NoNation",    "DateEntree",  "DernEtb",
    "EtbPrece",    "Formation",   "Redoubl",     "Groupes",     "Options",     "Option1",     "Option2",
    "Option3",     "Option4",     "Option5",     "Option6",     "Qualite",     "Transport",   "DernForma",
    "DernClasse",  "Resp1Civil",  "Resp1Nom",    "Resp1Prenom", "Resp1Adr1",   "Resp1Adr2",   "Resp1CP",
    "Resp1Ville",  "Resp2Civil",  "Resp2Nom",    "Resp2Prenom", "Resp2Adr1",   "Resp2Adr2",   "Resp2CP",
    "Resp2Ville"};
// Covers indices 0 to 28, up to "DernClasse"; the "Resp" columns start at 29.
constexpr int NombreColonnesElevesDesListes = 29;
// This list and the next differ only in their last column, and like the services they have no
// definitions: they serve only to number columns.
constexpr std::array<const char*, 4> NomsColonnesSelectionEleve = {
    "ColAffichageBidonEleve", "ColAffichageNomEleve", "ColAffichagePrenomEleve", "ColAffichageClasseEleve"};
constexpr std::array<const char*, 4> NomsColonnesSelectionEleveNaissance = {
    "ColAffichageBidonEleve", "ColAffichageNomEleve", "ColAffichagePrenomEleve", "ColAffichagedateNaissanceEleve"};
constexpr std::array<const char*, 8> NomsColonnesServices = {
    "ColServiceBidon",      "ColServiceMatiere",            "ColServiceEleve",         "ColServiceProfesseur",
    "ColServiceFacultatif", "ColServiceCoefficientMatiere", "ColServiceNombreDevoirs", "ColServiceCoefficientGeneral"};

// One column of a list: the word of its translation keys, its titles, its four screen
// widths and its print width.
struct DefinitionColonne {
  // Goes between "KalColon" and "Court" or "Long" to form the two translation keys.
  const char* Mot;
  const char16_t* Court;
  const char16_t* Long;
  std::array<int32_t, 4> Ecran;
  int32_t Impression;
};

// Heads each table of definitions so that real columns are numbered from 1. It has no title and no
// screen width, but keeps a print width of 16.
constexpr DefinitionColonne Bidon = {"", u"", u"", {0, 0, 0, 0}, 16};

const DefinitionColonne ColonnesMatieres[] = {
    Bidon,
    {"Code", u"Code", u"Code", {62, 72, 72, 80}, 180},
    {"Libelle", u"Lib.", u"Libellé", {95, 105, 105, 120}, 180},
    {"Equivalence", u"Eqva.", u"Equivalence", {95, 105, 105, 120}, 180},
};
const DefinitionColonne ColonnesProfesseurs[] = {
    Bidon,
    {"ProfCiv", u"Civ.", u"Civilité", {27, 32, 32, 35}, 80},
    {"ProfNom", u"Nom", u"Nom", {95, 105, 105, 115}, 200},
    {"ProfPrenom", u"Prénom", u"Prénom", {95, 105, 105, 115}, 200},
};
// With the 16 of the dummy column the print widths add up to 16 + 160 + 90 + 60 + 110 = 436.
const DefinitionColonne ColonnesGroupes[] = {
    Bidon,
    // Print widths within the 461 of the printable band: every column on the page.
    {"GroupeNom", u"Nom", u"Nom", {150, 170, 200, 220}, 160},
    {"GroupeClasse", u"Cla.", u"Classe", {120, 130, 130, 107}, 90},
    {"GroupeEffectif", u"Eff.", u"Effectif", {150, 170, 200, 220}, 60},
    {"GroupeNotation", u"Note", u"Notation", {33, 40, 40, 45}, 110},
};
const DefinitionColonne ColonnesClasses[] = {
    Bidon,
    {"ClasseNom", u"Nom", u"Nom", {120, 130, 130, 107}, 100},
    {"ClasseEffectif", u"Eff.", u"Effectif", {120, 130, 130, 107}, 100},
    {"ClasseNiveau", u"Niv.", u"Niveau", {120, 130, 130, 107}, 20},
    {"ClasseNotation", u"Note", u"Notation", {120, 130, 130, 107}, 40},
    {"ClasseProfPrincipal", u"Prof.", u"Prof. Principal", {40, 42, 42, 50}, 100},
    {"ClasseBulletin", u"Bul.", u"Bulletin", {120, 130, 130, 107}, 50},
    {"ClasseDateConseil", u"Conseil", u"Date conseil", {120, 130, 130, 107}, 50},
};

// Student columns: print width of kind 9 is 60 for all; Impression holds the width of kinds 11 and 12.
constexpr int32_t LargeurImpressionEleves = 60;
constexpr std::array<int32_t, 4> Large = {50, 46, 60, 150};
// Must keep the order of MotsColonnesEleves, since a name found there at position i is described
// here at i. The "Resp" columns can have a print width of 0 because the two lists that use this
// value stop before them.
const DefinitionColonne ColonnesEleves[43] = {
    Bidon,
    {"Nom", u"Nom", u"Nom", {95, 105, 105, 120}, 100},
    {"Prenom", u"Prén.", u"Prénom", {75, 75, 90, 130}, 100},
    {"Naissance", u"Né le", u"Né(e) le", {50, 46, 60, 70}, 50},
    {"Sexe", u"S", u"Sexe", {20, 20, 20, 20}, 200},
    {"Classe", u"Clas.", u"Classe", {70, 70, 90, 100}, 200},
    {"Lieu", u"Né à", u"Né(e) à", {50, 46, 60, 85}, 200},
    {"Nation", u"Nati.", u"Nationalité", {50, 46, 60, 85}, 200},
    {"Majeur", u"M", u"Majeur", {20, 20, 20, 20}, 200},
    {"Pupille", u"P", u"Pupille", {20, 20, 20, 20}, 200},
    {"Orphelin", u"O", u"Orph.", {20, 20, 20, 20}, 200},
    {"NoNation", u"N° Nat", u"Numéro national", {70, 70, 70, 100}, 200},
    {"DateEntree", u"Entr.", u"Date d'entrée", {50, 46, 60, 85}, 200},
    {"DernEtb", u"Dern.", u"Dernier établissement", {50, 46, 60, 170}, 200},
    {"EtbPrece", u"Préc.", u"Etablis. précédent", {50, 46, 60, 170}, 200},
    {"Formation", u"Form.", u"Formation", {50, 46, 60, 120}, 200},
    {"Redoubl", u"R", u"Redoublant", {20, 20, 20, 20}, 200},
    {"Groupes", u"Group", u"Groupes", Large, 200},
    {"Options", u"Opt.", u"Options", Large, 210},
    {"Option1", u"Opt1", u"Option 1", Large, 200},
    {"Option2", u"Opt2", u"Option 2", Large, 200},
    {"Option3", u"Opt3", u"Option 3", Large, 200},
    {"Option4", u"Opt4", u"Option 4", Large, 200},
    {"Option5", u"Opt5", u"Option 5", Large, 200},
    {"Option6", u"Opt6", u"Option 6", Large, 200},
    {"Qualite", u"Qual.", u"Qualité", Large, 200},
    {"Transport", u"Stat.", u"Statut", Large, 200},
    {"DernForma", u"Dern.", u"Dernière formation", Large, 200},
    {"DernClasse", u"Dern.", u"Dernière classe", Large, 200},
    {"Resp1Civil", u"Resp1 Civil.", u"Respon1 Civilité", Large, 0},
    {"Resp1Nom", u"Resp1 Nom", u"Respon1 Nom", Large, 0},
    {"Resp1Prenom", u"Resp1 Pren.", u"Respon1 Prénom", Large, 0},
    {"Resp1Adr1", u"Resp1 Adr1", u"Respon1 Adres1", Large, 0},
    {"Resp1Adr2", u"Resp1 Adr2", u"Respon1 Adres2", Large, 0},
    {"Resp1CP", u"Resp1 CP", u"Respon1 CodePostal", Large, 0},
    {"Resp1Ville", u"Resp1 Ville", u"Respon1 Ville", Large, 0},
    {"Resp2Civil", u"Resp2 Civil.", u"Respon2 Civilité", Large, 0},
    {"Resp2Nom", u"Resp2 Nom", u"Respon2 Nom", Large, 0},
    {"Resp2Prenom", u"Resp2 Pren.", u"Respon2 Prénom", Large, 0},
    {"Resp2Adr1", u"Resp2 Adr1", u"Respon2 Adres1", Large, 0},
    {"Resp2Adr2", u"Resp2 Adr2", u"Respon2 Adres2", Large, 0},
    {"Resp2CP", u"Resp2 CP", u"Respon2 CodePostal", Large, 0},
    {"Resp2Ville", u"Resp2 Ville", u"Respon2 Ville", Large, 0},
};

// The list of a kind: its column names and definitions.
struct ListeColonnes {
  // Noms[i] is described by Definitions[i]. In the empty list Definitions is null, so an index has
  // to be found in Noms before it is used there.
  QStringList Noms;
  const DefinitionColonne* Definitions = nullptr;
};

template <std::size_t N>
QStringList Noms(const std::array<const char*, N>& Table) {
  QStringList l;
  for (const char* n : Table) l << QLatin1String(n);
  return l;
}

// "ColGEleve" with the word "Nom" gives "ColGEleveNom": the three student lists share words and
// definitions but have names of their own.
QStringList NomsEleves(const char* Prefixe, int Nombre) {
  QStringList l;
  for (int i = 0; i < Nombre; ++i) l << QLatin1String(Prefixe) + QLatin1String(MotsColonnesEleves[i]);
  return l;
}

const ListeColonnes& Liste(uint8_t Genre) {
  // Built at the first call and kept for the whole run, so the references returned stay valid. The
  // last entry is the empty list.
  static const std::array<ListeColonnes, 6> listes = {{
      {Noms(NomsColonnesMatieres), ColonnesMatieres},
      {Noms(NomsColonnesProfesseurs), ColonnesProfesseurs},
      {Noms(NomsColonnesGroupes), ColonnesGroupes},
      {Noms(NomsColonnesClasses), ColonnesClasses},
      {NomsEleves("ColEleve", 43), ColonnesEleves},
      {},
  }};
  static const ListeColonnes groupes = {NomsEleves("ColGEleve", NombreColonnesElevesDesListes), ColonnesEleves};
  static const ListeColonnes classes = {NomsEleves("ColCEleve", NombreColonnesElevesDesListes), ColonnesEleves};
  // Below the student kinds, a screen kind and its print kind follow each other and share one
  // entry: 2 and 3 both give entry 1.
  if (Genre < GenreElevesEcran) return listes[Genre / 2];
  if (Genre <= GenreElevesImport) return listes[4];
  if (Genre == GenreElevesDesGroupes) return groupes;
  if (Genre == GenreElevesDesClasses) return classes;
  // An unknown kind gets the empty list, in which no name is found, so callers see -1 rather than
  // a wrong column.
  return listes[5];
}

uint8_t GroupeDuGenre(uint8_t Genre) {
  if (Genre == GenreElevesImport) return GroupeEcran;
  // Has to come before the parity test: of the two print lists, kinds 11 and 12, one is even and
  // would count as a screen list.
  if (Genre >= GenreElevesDesGroupes) return GroupeImpression;
  return Genre % 2 == 0 ? GroupeEcran : GroupeImpression;
}

// Indice must be valid for the kind; it is not checked here. Taking the array by reference keeps
// its size, which sizeof needs to clear the whole of it.
void Defauts(uint8_t Genre, int Indice, int32_t (&Largeurs)[NombreLargeursColonne]) {
  const DefinitionColonne& d = Liste(Genre).Definitions[Indice];
  std::memset(Largeurs, 0, sizeof Largeurs);
  for (int i = 0; i < 4; ++i) Largeurs[i] = d.Ecran[i];
  // The student screen, print and import kinds use 60 for each real column, the other kinds the
  // width in the definition. "ColEleveNom" thus gets 60 and "ColGEleveNom" 100, from the same
  // definition.
  Largeurs[IndiceLargeurImpression] =
      Genre == GenreElevesEcran || Genre == GenreElevesImpression || Genre == GenreElevesImport
          ? (Indice == 0 ? Bidon.Impression : LargeurImpressionEleves)
          : d.Impression;
}

// Index of the current record's column in its list; -1 when the name is not there.
int IndiceCourant() {
  return static_cast<int>(Liste(TableColonnes->Genre).Noms.indexOf(TableColonnes->Nom.EnQString()));
}

// Fills the current record from nothing and adds it. The titles stay empty until
// NommerCatalogueColonnes runs.
void Inserer(uint8_t Genre, int Indice) {
  std::memset(static_cast<void*>(TableColonnes), 0, sizeof(TypeColonne));
  TableColonnes->Groupe = GroupeDuGenre(Genre);
  TableColonnes->Genre = Genre;
  TableColonnes->Nom.Affecter(Liste(Genre).Noms[Indice]);
  TableColonnes->Drapeaux = ColonneAutorisee | ColonneAffichee | ColonneModifiable | ColonneCreee;
  // An import starts with only name, first name, birth date and class shown; the other columns
  // remain allowed.
  if (Genre == GenreElevesImport && Indice != 1 && Indice != 2 && Indice != 3 && Indice != 5)
    TableColonnes->Drapeaux &= ~ColonneAffichee;
  TableColonnes->Rang = Indice;
  Defauts(Genre, Indice, TableColonnes->Largeurs);
  AjouterEnregistrement(TableColonnes);
}

// Calls Action on every record in creation order, the record current.
template <class F>
void PourChaqueColonne(F&& Action) {
  if (TableColonnes == nullptr) return;
  const uint32_t n = NombreEnregistrements(TableColonnes);
  // Walks by record number and not along an index, so Action may change a rank or another key
  // without upsetting the walk. The count is taken once, and the last record is left current.
  for (uint32_t i = 1; i <= n; ++i) {
    AllerAEnregistrement(TableColonnes, i);
    if (StatutTable > 0) Action();
  }
}

// Changes only the record in memory; the caller has to write it back. Clearing the permission as
// well as the display keeps Reinitialiser from showing the column again.
void Retirer() { TableColonnes->Drapeaux &= ~(ColonneAutorisee | ColonneAffichee); }

template <class T>
bool Parmi(int Indice, std::initializer_list<T> Indices) {
  for (T i : Indices)
    if (i == Indice) return true;
  return false;
}

// The student columns a list shows by default.
constexpr std::initializer_list<int> ElevesAffiches = {1, 2, 3, 4, 5, 8, 11, 15, 17, 18};

// Restores display, rank and widths for the given kinds but respects the rights: a column that is
// not allowed is never switched on. Titles and the other flags are kept.
void Reinitialiser(std::initializer_list<uint8_t> Genres) {
  PourChaqueColonne([&] {
    const uint8_t genre = TableColonnes->Genre;
    if (!Parmi(genre, Genres)) return;
    const int indice = IndiceCourant();
    if (indice < 0) return;
    const bool autorisee = (TableColonnes->Drapeaux & ColonneAutorisee) != 0;
    bool afficher = autorisee;
    if (genre == GenreElevesEcran || genre == GenreElevesImpression)
      afficher = autorisee && Parmi(indice, ElevesAffiches);
    else if (genre == GenreElevesDesGroupes || genre == GenreElevesDesClasses)
      afficher = autorisee && Parmi(indice, {1, 2, 3, 18});
    if (afficher)
      TableColonnes->Drapeaux |= ColonneAffichee;
    else if (genre >= GenreElevesEcran)
      TableColonnes->Drapeaux &= ~ColonneAffichee;
    TableColonnes->Rang = indice;
    Defauts(genre, indice, TableColonnes->Largeurs);
    ModifierEnregistrement(TableColonnes);
  });
}

template <std::size_t N>
uint8_t Numero(const std::array<const char*, N>& Table, const QString& Nom) {
  // Names are cut to 30 characters here as in the catalogue lookups. The longest in these tables,
  // "ColAffichagedateNaissanceEleve", has exactly 30.
  const QString coupe = Nom.left(30);
  for (std::size_t i = 0; i < N; ++i)
    if (coupe == QLatin1String(Table[i])) return static_cast<uint8_t>(i);
  // The same value as the dummy column: callers cannot tell it from an unknown name.
  return 0;
}

// Makes the column current and applies a change to it.
template <class F>
void ModifierColonne(uint8_t Genre, const QString& Nom, F&& Changement) {
  // An unknown column, or a catalogue not built yet, is passed over silently, and so the setters
  // based on this function report nothing.
  if (!ChercherColonneCatalogue(Genre, Nom)) return;
  Changement(*TableColonnes);
  ModifierEnregistrement(TableColonnes);
}

// The texts are kept outside the table, whose records hold only an index into this vector.
std::vector<QString>& TextesGroupes() {
  static std::vector<QString> textes;
  return textes;
}

}  // namespace

// ---- Catalogue ----

void ConstruireCatalogueColonnes() {
  DetruireCatalogueColonnes();
  // Index 1 finds a column by kind and name, index 2 gives the columns of a kind by rank, index 3
  // those of a group. A change to Genre, Nom, Rang or Groupe is therefore a change of key.
  CreerTable(TableColonnes, 0, 3);
  DefinirIndex(TableColonnes, 1, 2, true);
  DefinirCle(TableColonnes, 1, 1, &TableColonnes->Genre, 1, ComparaisonCaracteres);
  DefinirCle(TableColonnes, 1, 2, &TableColonnes->Nom, sizeof TableColonnes->Nom, ComparaisonString);
  DefinirIndex(TableColonnes, 2, 2, false);
  DefinirCle(TableColonnes, 2, 1, &TableColonnes->Genre, 1, ComparaisonCaracteres);
  DefinirCle(TableColonnes, 2, 2, &TableColonnes->Rang, sizeof TableColonnes->Rang, ComparaisonCardinaux);
  DefinirIndex(TableColonnes, 3, 1, false);
  DefinirCle(TableColonnes, 3, 1, &TableColonnes->Groupe, 1, ComparaisonCaracteres);

  // The pairs give 2 x (4 + 4 + 5 + 8) = 42 records, the three student kinds 3 x 43 = 129 and the
  // two lists 2 x 29 = 58, so 229 in all. This order is also the one EcrireCatalogueColonnes
  // writes in.
  for (uint8_t genre = GenreMatieresEcran; genre < GenreElevesEcran; genre += 2)
    for (int i = 0; i < Liste(genre).Noms.size(); ++i) {
      Inserer(genre, i);
      Inserer(static_cast<uint8_t>(genre + 1), i);
    }
  for (int i = 0; i < Liste(GenreElevesEcran).Noms.size(); ++i) {
    Inserer(GenreElevesEcran, i);
    Inserer(GenreElevesImpression, i);
    Inserer(GenreElevesImport, i);
  }
  for (uint8_t genre : {GenreElevesDesGroupes, GenreElevesDesClasses})
    for (int i = 0; i < NombreColonnesElevesDesListes; ++i) Inserer(genre, i);
}

void DetruireCatalogueColonnes() {
  if (TableColonnes == nullptr) return;
  DetruireTable(TableColonnes);
  TableColonnes = nullptr;
}

bool ChercherColonneCatalogue(uint8_t Genre, const QString& Nom) {
  if (TableColonnes == nullptr) return false;
  // The key sought is put into the current record itself, so a change made there must be written
  // back before another column is looked up.
  TableColonnes->Genre = Genre;
  TableColonnes->Nom.Affecter(Nom.left(30));
  ChercherCle(TableColonnes, 1);
  return StatutTable == StatutTrouve;
}

void ModifierDrapeauxColonne(uint8_t Genre, const QString& Nom, bool Poser, uint8_t Bits) {
  ModifierColonne(Genre, Nom, [&](TypeColonne& c) {
    if (Poser)
      c.Drapeaux |= Bits;
    else
      c.Drapeaux &= static_cast<uint8_t>(~Bits);
  });
}

// Only takes columns away. One withdrawn under earlier rights comes back when the catalogue is
// rebuilt or its flag is set explicitly, not by calling this again.
void CreerCatalogueColonnes() {
  const bool droit = DroitsConsultation.DonneesEleves != 0;
  PourChaqueColonne([&] {
    const uint8_t genre = TableColonnes->Genre;
    const int indice = IndiceCourant();
    if (indice < 0) return;
    bool retirer = false;
    if (genre < GenreElevesEcran) {
      retirer = indice == 0;
    } else if (genre == GenreElevesImport) {
      // The dummy column, "Majeur", "Pupille", "Orphelin", "Groupes" and "Options" are not offered
      // for import.
      retirer = Parmi(indice, {0, 8, 9, 10, 17, 18});
    } else if (!droit) {
      // Without the right to the students' data, the columns shown by default are also the only
      // ones allowed.
      retirer = !Parmi(indice, ElevesAffiches);
    } else {
      // Even with the right, "Pupille", "Orphelin" and the six single options (19 to 24) are
      // withdrawn, and on the student screen and print lists the "Resp" columns too.
      const bool options = indice == 0 || indice == 9 || indice == 10 || (indice >= 19 && indice <= 24);
      retirer = options || ((genre == GenreElevesEcran || genre == GenreElevesImpression) && indice >= 29);
    }
    if (!retirer) return;
    Retirer();
    ModifierEnregistrement(TableColonnes);
  });
}

void NommerCatalogueColonnes() {
  PourChaqueColonne([] {
    const int indice = IndiceCourant();
    if (indice < 0) return;
    const DefinitionColonne& d = Liste(TableColonnes->Genre).Definitions[indice];
    // The word "ProfNom" gives the keys "KalColonProfNomCourt" and "KalColonProfNomLong". Student
    // columns with the same word share their titles across the student kinds.
    const std::string mot = std::string("KalColon") + d.Mot;
    const QString court = Traduire(mot + "Court", QString::fromUtf16(d.Court));
    const QString longue = Traduire(mot + "Long", QString::fromUtf16(d.Long));
    // The short title is cut to 5 characters and the long one to 21, translated or not: "Resp1
    // Nom" becomes "Resp1".
    TableColonnes->TitreCourt.Affecter(court.left(5));
    TableColonnes->TitreLong.Affecter(longue.left(21));
    ModifierEnregistrement(TableColonnes);
  });
}

void ReinitialiserColonnesEcran() {
  // The import kind is in neither this reset nor the print one, although it belongs to the screen
  // group, so its settings are left alone.
  Reinitialiser({GenreMatieresEcran, GenreProfesseursEcran, GenreGroupesEcran, GenreClassesEcran, GenreElevesEcran});
}

void ReinitialiserColonnesImpression() {
  Reinitialiser({GenreMatieresImpression, GenreProfesseursImpression, GenreGroupesImpression, GenreClassesImpression,
                 GenreElevesImpression, GenreElevesDesGroupes, GenreElevesDesClasses});
}

uint32_t NombreColonnesCatalogue(int32_t Groupe) {
  if (TableColonnes == nullptr) return 0;
  uint32_t n = 0;
  TableColonnes->Groupe = static_cast<uint8_t>(Groupe);
  ChercherCle(TableColonnes, 3);
  // The group is tested at each step because the index runs on into the next group. Withdrawn
  // columns are counted too: the catalogue as built has 21 + 43 + 43 = 107 in the screen group.
  while (StatutTable > 0 && TableColonnes->Groupe == Groupe) {
    ++n;
    EnregistrementSuivant(TableColonnes, 3);
  }
  return n;
}

void EcrireCatalogueColonnes(TFluxEcriture& Flux, int32_t Groupe) {
  PourChaqueColonne([&] {
    // Records are written whole, without their number, which LireCatalogueColonnes needs as
    // Nombre. NombreColonnesCatalogue gives it for the same group.
    if (TableColonnes->Groupe == Groupe) Flux.Ecrire(TableColonnes, sizeof(TypeColonne));
  });
}

void LireCatalogueColonnes(TFluxLecture& Flux, int32_t Nombre, bool SexeAffiche) {
  // Checked before the first read, so that a wrong count changes no column. The product is taken
  // in 64 bits, where a large count cannot overflow.
  if (Nombre < 0 || static_cast<uint64_t>(Nombre) * sizeof(TypeColonne) > Flux.Restant())
    throw EReadVekError("Nombre de colonnes incohérent");
  for (int32_t i = 0; i < Nombre; ++i) {
    TypeColonne lue;
    Flux.Lire(&lue, sizeof lue);
    // The lookup also makes the matching catalogue record current for the changes below. A column
    // that the catalogue does not have is skipped and the reading goes on.
    if (!lue.Nom.EstValide() || !ChercherColonneCatalogue(lue.Genre, lue.Nom.EnQString())) continue;
    uint8_t affichee = lue.Drapeaux & ColonneAffichee;
    if (SexeAffiche && lue.Genre == GenreElevesEcran && TableColonnes->Nom == "ColEleveSexe")
      affichee = ColonneAffichee;
    // Only the display flag is taken from the stream. The permission and the other flags stay as
    // the catalogue has them, and so do the titles.
    TableColonnes->Drapeaux = static_cast<uint8_t>((TableColonnes->Drapeaux & ~ColonneAffichee) | affichee);
    TableColonnes->Rang = lue.Rang;
    int32_t defauts[NombreLargeursColonne];
    Defauts(lue.Genre, IndiceCourant(), defauts);
    for (int k = 0; k < NombreLargeursColonne; ++k) {
      const int32_t l = lue.Largeurs[k];
      // Each width is judged alone: one outside 0 to LargeurColonneMaximale is replaced by its
      // default, and the others are kept.
      TableColonnes->Largeurs[k] = l >= 0 && l <= LargeurColonneMaximale ? l : defauts[k];
    }
    ModifierEnregistrement(TableColonnes);
  }
}

void FixerRangColonne(uint8_t Genre, const QString& Nom, int32_t Rang) {
  ModifierColonne(Genre, Nom, [Rang](TypeColonne& c) { c.Rang = Rang; });
}

void FixerLargeurEcranColonne(uint8_t Genre, const QString& Nom, int32_t Classe, int32_t Largeur) {
  // Classe counts from 1 and selects the slots 0 to 3. A width out of range is ignored here, while
  // FixerLargeurImpressionColonne brings it to the nearest limit.
  if (Classe < 1 || Classe > 4 || Largeur < 0 || Largeur > LargeurColonneMaximale) return;
  ModifierColonne(Genre, Nom, [&](TypeColonne& c) { c.Largeurs[Classe - 1] = Largeur; });
}

void FixerLargeurImpressionColonne(uint8_t Genre, const QString& Nom, int32_t Largeur) {
  const int32_t l = std::clamp(Largeur, 0, LargeurColonneMaximale);
  ModifierColonne(Genre, Nom, [&](TypeColonne& c) { c.Largeurs[IndiceLargeurImpression] = l; });
}

void AfficherColonneCatalogue(uint8_t Genre, const QString& Nom, bool Afficher) {
  ModifierDrapeauxColonne(Genre, Nom, Afficher, ColonneAffichee);
}

void NumeroterColonnesAffichees(uint8_t Genre, const QStringList& Noms) {
  if (TableColonnes == nullptr) return;
  // The other columns are collected before a rank is changed: FixerRangColonne moves the current
  // record and alters the very key that this walk follows.
  QStringList autres;
  TableColonnes->Genre = Genre;
  TableColonnes->Rang = 0;
  ChercherCle(TableColonnes, 2);
  while (StatutTable > 0 && TableColonnes->Genre == Genre) {
    const QString nom = TableColonnes->Nom.EnQString();
    // An index above 0 leaves out the dummy column, which keeps its rank.
    if (IndiceCourant() > 0 && !Noms.contains(nom)) autres << nom;
    EnregistrementSuivant(TableColonnes, 2);
  }
  int32_t rang = 0;
  // The given names come first, then the others in their former order. With "ColMatiereLibelle"
  // and "ColMatiereCode" given, these get ranks 1 and 2, and "ColMatiereEquivalence" gets 3.
  for (const QString& nom : Noms + autres) FixerRangColonne(Genre, nom, ++rang);
}

void RetablirLargeursColonne(uint8_t Genre, const QString& Nom) {
  // IndiceCourant can be used here because ModifierColonne has just made this column the current
  // record.
  ModifierColonne(Genre, Nom, [&](TypeColonne& c) { Defauts(Genre, IndiceCourant(), c.Largeurs); });
}

// Reads the constant definitions only, so it works without a catalogue. Largeurs is left untouched
// when the name is unknown.
bool LargeursParDefaut(uint8_t Genre, const QString& Nom, int32_t (&Largeurs)[NombreLargeursColonne]) {
  const int indice = static_cast<int>(Liste(Genre).Noms.indexOf(Nom.left(30)));
  if (indice < 0) return false;
  Defauts(Genre, indice, Largeurs);
  return true;
}

QStringList NomsColonnesGenre(uint8_t Genre) { return Liste(Genre).Noms; }

// ---- Column numbers ----

uint8_t NumeroColonneMatiere(const QString& Nom) { return Numero(NomsColonnesMatieres, Nom); }
uint8_t NumeroColonneProfesseur(const QString& Nom) { return Numero(NomsColonnesProfesseurs, Nom); }
uint8_t NumeroColonneClasse(const QString& Nom) { return Numero(NomsColonnesClasses, Nom); }
uint8_t NumeroColonneGroupe(const QString& Nom) { return Numero(NomsColonnesGroupes, Nom); }
uint8_t NumeroColonneEleve(const QString& Nom) {
  // Knows only the "ColEleve" names: "ColGEleveNom" gives 0, although it has the same definition
  // as "ColEleveNom".
  const qsizetype i = Liste(GenreElevesEcran).Noms.indexOf(Nom.left(30));
  return i < 0 ? 0 : static_cast<uint8_t>(i);
}
uint8_t NumeroColonneSelectionEleve(const QString& Nom) { return Numero(NomsColonnesSelectionEleve, Nom); }
uint8_t NumeroColonneSelectionEleveNaissance(const QString& Nom) {
  return Numero(NomsColonnesSelectionEleveNaissance, Nom);
}
uint8_t NumeroColonneService(const QString& Nom) { return Numero(NomsColonnesServices, Nom); }

// ---- Sort tables ----

void DetruireTableTri(TypeLigneTri*& Table) {
  if (Table == nullptr) return;
  DetruireTable(Table);
  Table = nullptr;
}

// Replaces any table already behind the pointer. Index 1 sorts the lines on the three text keys in
// turn; index 2 finds a line by its number.
void CreerTableTri(TypeLigneTri*& Table) {
  DetruireTableTri(Table);
  CreerTable(Table, 0, 2);
  DefinirIndex(Table, 1, 3, false);
  DefinirCle(Table, 1, 1, &Table->CleTri1, sizeof Table->CleTri1, ComparaisonString);
  DefinirCle(Table, 1, 2, &Table->CleTri2, sizeof Table->CleTri2, ComparaisonString);
  DefinirCle(Table, 1, 3, &Table->CleTri3, sizeof Table->CleTri3, ComparaisonString);
  DefinirIndex(Table, 2, 1, true);
  DefinirCle(Table, 2, 1, &Table->NumeroLigne, sizeof Table->NumeroLigne, ComparaisonCardinaux);
}

void CleDeTri(const QString& Texte, ChaineCourte<40>& Cle) { Cle.Affecter(Texte.left(40)); }

void CleTriDate(const QString& Texte, ChaineCourte<40>& Cle) {
  if (Texte.isEmpty()) {
    Cle.Affecter(std::string_view());
    return;
  }
  // dd/mm/yyyy: the whole year, so that the centuries sort; dd/mm/yy as written.
  const bool quatreChiffres = Texte.size() >= 10 && Texte.at(9).isDigit() && Texte.at(8).isDigit();
  const QString annee = quatreChiffres ? Texte.mid(6, 4) : Texte.mid(6, 2);
  // Year, month, day, so that text order is date order: "05/09/2011" gives "20110905" and
  // "05/09/11" gives "110905".
  Cle.Affecter(annee + Texte.mid(3, 2) + Texte.mid(0, 2));
}

// ---- Groups cache ----

void DetruireCacheGroupesEleves() {
  // Texts and table go together, since a record's index means nothing once the vector is emptied.
  TextesGroupes().clear();
  if (CacheGroupesEleves == nullptr) return;
  DetruireTable(CacheGroupesEleves);
  CacheGroupesEleves = nullptr;
}

void CreerCacheGroupesEleves() {
  DetruireCacheGroupesEleves();
  CreerTable(CacheGroupesEleves, 0, 1);
  DefinirIndex(CacheGroupesEleves, 1, 1, true);
  DefinirCle(CacheGroupesEleves, 1, 1, &CacheGroupesEleves->NumeroEleve, sizeof CacheGroupesEleves->NumeroEleve,
             ComparaisonCardinaux);
}

bool AjouterGroupesEleveCache(uint32_t NumeroEleve, const QString& Groupes) {
  if (CacheGroupesEleves == nullptr) return false;
  CacheGroupesEleves->NumeroEleve = NumeroEleve;
  // The index the text will have once added: with three texts stored it is 3. The text is added
  // only after the record is accepted, so a refused record leaves the numbering intact.
  CacheGroupesEleves->Texte = static_cast<uint32_t>(TextesGroupes().size());
  AjouterEnregistrement(CacheGroupesEleves);
  if (StatutTable != StatutTrouve) return false;
  TextesGroupes().push_back(Groupes);
  return true;
}

bool PositionnerCacheGroupesEleves(uint32_t NumeroEleve) {
  if (CacheGroupesEleves == nullptr) return false;
  CacheGroupesEleves->NumeroEleve = NumeroEleve;
  ChercherCle(CacheGroupesEleves, 1);
  if (StatutTable == StatutTrouve) return true;
  // Without this, GroupesEleveCourant could go on to give the groups of another student.
  AllerAPosition(CacheGroupesEleves, 1, 0);  // no current record
  return false;
}

QString GroupesEleveCourant() {
  // No cache or no current record gives an empty text, so a student absent from the cache simply
  // shows no groups.
  if (CacheGroupesEleves == nullptr || NumeroEnregistrement(CacheGroupesEleves) == 0) return {};
  const std::vector<QString>& textes = TextesGroupes();
  return CacheGroupesEleves->Texte < textes.size() ? textes[CacheGroupesEleves->Texte] : QString();
}
