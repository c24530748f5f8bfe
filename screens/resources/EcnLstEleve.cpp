/*
 * Fills, sorts, sizes and edits the grid of students. A refill goes through RemplirLignes, which
 * gathers the record numbers of the students the user may see, then ChargerLesEleves, which writes
 * one keyed record per row into a sort table and reads the rows back in key order into Lignes. A
 * change of sort column loads the same rows again through TrierLesEleves. To paint a cell, the
 * row's student is first made the current record of TableEleves, from which the text functions
 * take their values. The editors work on a copy of the stored record, write it back whole and keep
 * EleveCourant in step. The selection lives as record numbers in DescripteursListesRessources[5],
 * so it outlasts the row numbers that a sort changes.
 */
#include "EcnLstEleve.h"
#include "AllerEnregistrement.h"
#include "KalTextesListes.h"
#include "EcnLstEleveSelection.h"

#include "EcnAffEleve.h"
#include "EcnEditionListes.h"
#include "EcnLstClasse.h"
#include "EcnLstGroupe.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Dates.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalDepartement.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPays.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "AjustementTexte.h"
#include "LargeurTextes.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <numeric>

// After a change of selection this holds the selected student with the lowest record number, or is
// cleared when none is selected. During a creation it collects what is typed until
// ModifierPrenomEleve stores it.
TypeEleve EleveCourant{};
// One record per listed row: the student's number, a value and up to three keys. While it is null
// the list is not filled, which the row callbacks, TrierLesEleves and SurSelection test first.
TypeLigneTri* TableTriEleves = nullptr;
// These are references into the shared array of sort column names: what ChargerLesEleves writes
// here changes the array itself, and DefinirColonnes reads it back to place the sorts again.
ChaineCourte<30>& ColonneTriEleves1 = NomsColonnesTri[3];
ChaineCourte<30>& ColonneTriEleves2 = NomsColonnesTri[4];

namespace {

// These names must equal the ones in Colonnes letter for letter, as DefinirColonnes picks the
// special cases (creation cell, red name, entry order) by comparing them.
const QString ColNom = QStringLiteral("ColEleveNom");
const QString ColPrenom = QStringLiteral("ColElevePrenom");
const QString ColClasse = QStringLiteral("ColEleveClasse");
const QString ColNaissance = QStringLiteral("ColEleveNaissance");
const QString ColSexe = QStringLiteral("ColEleveSexe");
// The margin counts on both sides of a text, so the measures below add it twice.
constexpr int32_t LargeurColonneParDefaut = 90, MargeCellule = 3;

// ---- The columns ----

enum Visibilite : uint8_t { Toujours, Ressources, Direction };

// Describes one column: when it exists, how it sorts, what it shows and how it is edited.
struct DefinitionColonne {
  const char* Nom;
  Visibilite Vis;
  // CleTriEleve searches Colonnes for this number, so it must be unique and be the one
  // NumeroColonneEleve gives for the same name.
  uint8_t Numero;  // NumeroColonneEleve
  // Takes no student: it writes the text of the current one, so the caller positions TableEleves
  // before the call.
  void (*TexteCellule)(QString&);
  // Null for a column that cannot be edited; DefinirColonnes then marks it unmodifiable.
  void (TFicheListeEleves::*Editer)(int32_t, int32_t, int32_t&, bool&);
};

// The size must follow the entries: one taken out with 20 left in place would leave a zeroed last
// element, which counts as Toujours and whose null text function would be called by the first
// paint.
const std::array<DefinitionColonne, 20> Colonnes = {{
    {"ColEleveNom", Toujours, 1, TexteEleveNom, &TFicheListeEleves::ModifierNomEleve},
    {"ColElevePrenom", Toujours, 2, TexteElevePrenomListe, &TFicheListeEleves::ModifierPrenomEleve},
    {"ColEleveClasse", Toujours, 5, TexteEleveClasse, &TFicheListeEleves::ModifierClasseEleve},
    {"ColEleveNaissance", Ressources, 3, TexteEleveNaissance, &TFicheListeEleves::ModifierNaissanceEleve},
    {"ColEleveLieu", Direction, 6, TexteEleveLieuDepartement, nullptr},
    {"ColEleveNation", Direction, 7, TexteEleveNation, nullptr},
    {"ColEleveSexe", Ressources, 4, TexteEleveSexe, &TFicheListeEleves::ModifierSexeEleve},
    {"ColEleveMajeur", Direction, 8, TexteEleveMajeur, nullptr},
    {"ColEleveNoNation", Direction, 11, TexteEleveNoNation, nullptr},
    {"ColEleveDateEntree", Direction, 12, TexteEleveDateEntree, nullptr},
    {"ColEleveEtbPrece", Direction, 14, TexteEleveEtbPrece, nullptr},
    {"ColEleveDernEtb", Direction, 13, TexteEleveDernEtb, nullptr},
    {"ColEleveFormation", Ressources, 15, TexteEleveFormation, nullptr},
    {"ColEleveRedoubl", Direction, 16, TexteEleveRedoubl, nullptr},
    {"ColEleveOptions", Direction, 18, TexteEleveOptions, nullptr},
    {"ColEleveGroupes", Direction, 17, TexteEleveGroupes, nullptr},
    {"ColEleveQualite", Direction, 25, TexteEleveQualite, nullptr},
    {"ColEleveTransport", Direction, 26, TexteEleveStatut, nullptr},
    {"ColEleveDernForma", Ressources, 27, TexteEleveDernForma, nullptr},
    {"ColEleveDernClasse", Ressources, 28, TexteEleveDernClasse, nullptr},
}};

// On the resources tab with ProfesseurCourant at 0 all 20 columns exist; with another value there,
// the 3 Toujours and 5 Ressources ones; on any other tab, the 3 Toujours ones.
bool ColonneDefinie(const DefinitionColonne& c) {
  switch (c.Vis) {
    case Toujours: return true;
    case Ressources: return OngletCourant == OngletRessources;
    default: return OngletCourant == OngletRessources && ProfesseurCourant == 0;
  }
}

// The catalogue's titles of a column of the screen list.
void TitresColonne(const QString& Nom, QString& Court, QString& Long) {
  // Both titles stay empty when the catalogue is not open or lacks the column.
  Court.clear();
  Long.clear();
  if (TableColonnes == nullptr) return;
  // The search below moves the column table, so its position is put back on each way out.
  GardePosition garde(TableColonnes, PileTable(TableColonnes));
  if (!ChercherColonneCatalogue(GenreElevesEcran, Nom)) return;
  Court = TableColonnes->TitreCourt.EnQString();
  Long = TableColonnes->TitreLong.EnQString();
}

// The student of a grid row made current, with the groups cache on the same record.
bool AllerEleveLigne(const TFicheListeRessource* Fiche, int32_t ARow) {
  // The grid row becomes a data row, then a record number; 0 means the row holds no student.
  const uint32_t n = Fiche->EnregistrementLigne(Fiche->LigneDonnee(ARow));
  if (n == 0 || TableEleves == nullptr) return false;
  // Several calls may ask for the same row in turn, so the table is moved only when it stands
  // elsewhere.
  if (NumeroEnregistrement(TableEleves) != n) {
    AllerAEnregistrement(TableEleves, n);
    if (StatutTable != StatutTrouve) return false;
  }
  // Outside the test above, because the student can already be current while the cache still
  // stands on another one.
  if (CacheGroupesEleves != nullptr) PositionnerCacheGroupesEleves(n);
  return true;
}

void Refuser(const QString& Message) {
  QApplication::beep();
  AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK}));
}

// The name, first-name and birth-date editors give this message when the student could not be
// written.
void RefuserDoublon() { Refuser(Traduire("EcnEleveDejaDansListe", "Cet élève est déjà dans la liste.")); }

// The record of the edited row, or in a creation the student just stored.
uint32_t EleveEdite(const TFicheListeEleves* Fiche, TVekStringList* L, int32_t ARow) {
  // A creation row has no record number of its own. Once the first names are entered, EleveCourant
  // carries the Identifiant of the stored student, and the cells that follow find the record by
  // it.
  if (L->OperationEnCours() != OperationCreation) return Fiche->EnregistrementLigne(Fiche->LigneDonnee(ARow));
  if (EleveCourant.Identifiant == 0 || TableEleves == nullptr) return 0;
  if (ChercherParIdentifiant(TableEleves, EleveCourant.Identifiant) != StatutTrouve) return 0;
  return NumeroEnregistrement(TableEleves);
}

// Leaves TableEleves on record n; a caller that must keep the position guards it. On failure e is
// left untouched.
bool LireEleve(uint32_t n, TypeEleve& e) {
  if (!Aller(TableEleves, n)) return false;
  e = *TableEleves;
  return true;
}

// The selection's record numbers in increasing order.
std::vector<uint32_t> Trie(const TypeTableauIndices& s) {
  std::vector<uint32_t> v;
  // Elements of the set are numbered from 1 to Nombre.
  for (uint32_t i = 1; i <= s.Nombre; ++i) v.push_back(s[i]);
  std::sort(v.begin(), v.end());
  return v;
}

// Images of the column editor's button: three columns under a header band.
QImage ImageColonnes() {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the background must be filled before the painter draws.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(1, 2, 13, 3);
  p.setBrush(Qt::white);
  for (int x : {1, 6, 11}) p.drawRect(x, 6, 4, 8);
  return image;
}

// The sort key of the name (0 and 1) or the first names (2) of a student's record.
void CleNomEleve(const TypeEleve& Eleve, uint8_t Numero, ChaineCourte<40>& Cle) {
  // The cut at 40 bytes fits the key's capacity and cannot split a character, since the stored
  // texts use one byte each.
  Cle.Affecter((Numero == 2 ? Eleve.Prenoms.Vue() : Eleve.Nom.Vue()).substr(0, 40));
}

// The places 0 to Nombre - 1 in their order.
std::vector<uint32_t> EnOrdre(std::size_t Nombre) {
  std::vector<uint32_t> ordre(Nombre);
  std::iota(ordre.begin(), ordre.end(), 0u);
  return ordre;
}

// The places in Rangees in the order of the students' index Index (1: creation, 2: name, first
// names, birth date); rows whose student is not in it follow, in their order.
std::vector<uint32_t> OrdreSelonIndex(const std::vector<RangeeEleve>& Rangees, uint32_t Index) {
  // With rows holding records 7, 3 and 9, rang[7], rang[3] and rang[9] become 1, 2 and 3; if the
  // index runs 3, 9, 7, the result is the places 1, 2, 0. The cost is one walk of the index, with
  // no key compared.
  if (Rangees.empty() || TableEleves == nullptr) return EnOrdre(Rangees.size());
  const uint32_t maximum = NumeroMaximalTable(TableEleves);
  // One slot for each possible record number makes the lookup direct; 0 says that the number is
  // not listed, which is why places are stored plus one.
  std::vector<uint32_t> rang(static_cast<std::size_t>(maximum) + 1, 0);  // 1 + place in Rangees
  for (std::size_t k = 0; k < Rangees.size(); ++k)
    if (Rangees[k].Numero <= maximum) rang[Rangees[k].Numero] = static_cast<uint32_t>(k + 1);
  std::vector<uint32_t> ordre;
  ordre.reserve(Rangees.size());
  std::vector<uint32_t> numeros(NombreEnregistrements(TableEleves));
  // The buffer is sized for the whole table, then cut to the count of numbers the index gave.
  numeros.resize(NumerosDansIndex(TableEleves, Index, 1, numeros.data(), static_cast<uint32_t>(numeros.size())));
  // Stops as soon as each row has its place, so a short list need not walk the whole index.
  for (std::size_t p = 0; p < numeros.size() && ordre.size() < Rangees.size(); ++p) {
    const uint32_t n = numeros[p];
    if (n == 0 || n > maximum || rang[n] == 0) continue;
    ordre.push_back(rang[n] - 1);
    // Marks the row as placed, so that the last loop does not add it a second time.
    rang[n] = 0;
  }
  // What still has a non-zero rang here was not met in the index; numbers above the maximum have
  // no slot and are caught by the first test, which must come before the array access.
  for (std::size_t k = 0; k < Rangees.size(); ++k)
    if (Rangees[k].Numero > maximum || rang[Rangees[k].Numero] != 0) ordre.push_back(static_cast<uint32_t>(k));
  return ordre;
}

// Reads the stored record without moving the table; 0 when the record or the table is missing.
uint32_t IdentifiantEleve(uint32_t Numero) {
  if (TableEleves == nullptr) return 0;
  const auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, Numero));
  return e != nullptr ? e->Identifiant : 0;
}

// The places in Rangees in the order of the students' creation, the order of ties.
std::vector<uint32_t> OrdreDeCreation(const std::vector<RangeeEleve>& Rangees) {
  // Identifiants that never decrease show that the rows already stand in creation order: 4, 9, 12
  // keeps them as they are, while 4, 12, 9 stops at the 9 and goes through index 1. A row whose
  // student is missing is passed over by the test.
  uint32_t precedent = 0;
  for (const RangeeEleve& l : Rangees) {
    const uint32_t i = IdentifiantEleve(l.Numero);
    if (i == 0) continue;
    if (i < precedent) return OrdreSelonIndex(Rangees, 1);
    precedent = i;
  }
  return EnOrdre(Rangees.size());
}

// The Nombre records from Lignes, Taille bytes apart, in order of their keys: those of equal keys
// put in the order of their students' creation, as the load orders ties.
void OrdonnerEgales(uint8_t* Lignes, uint32_t Nombre, std::size_t Taille) {
  // Records lie Taille bytes apart, which may be more than sizeof(TypeLigneTri), so they must be
  // reached through this and not by plain pointer arithmetic.
  const auto ligne = [&](uint32_t k) { return reinterpret_cast<TypeLigneTri*>(Lignes + Taille * k); };
  const auto memes = [](const TypeLigneTri& a, const TypeLigneTri& b) {
    return a.CleTri1.Vue() == b.CleTri1.Vue() && a.CleTri2.Vue() == b.CleTri2.Vue() && a.CleTri3.Vue() == b.CleTri3.Vue();
  };
  // Goes from run to run of equal keys: for keys A, B, B, C the runs are 0 to 1, 1 to 3 and 3 to
  // 4, and the middle one alone is sorted. Equal keys that are not side by side would be missed,
  // hence the need for records already in key order.
  for (uint32_t debut = 0; debut < Nombre;) {
    uint32_t fin = debut + 1;
    while (fin < Nombre && memes(*ligne(debut), *ligne(fin))) ++fin;
    if (fin - debut > 1) {
      // The run is sorted in a copy, as an ordinary iterator over the records would step by the
      // wrong size.
      std::vector<TypeLigneTri> egales;
      for (uint32_t k = debut; k < fin; ++k) egales.push_back(*ligne(k));
      std::stable_sort(egales.begin(), egales.end(), [](const TypeLigneTri& a, const TypeLigneTri& b) {
        return IdentifiantEleve(a.NumeroLigne) < IdentifiantEleve(b.NumeroLigne);
      });
      for (uint32_t k = debut; k < fin; ++k) *ligne(k) = egales[k - debut];
    }
    debut = fin;
  }
}

// What the name, first-name and class texts of the list's rows need, margins included:
// measured again only once the font, the students shown (in any order), the students or the
// classes change. The form is resident and alone: one record of it.
struct LargeursTextes {
  // False until the first measure, so the empty record is not taken for a match.
  bool Valides = false;
  QFont Police;
  int Dpi = 0;
  // Versions of the two tables at the time of the measure; a different version makes the widths
  // stale.
  uint64_t Eleves = 0, Classes = 0;
  // The records shown, one bit each.
  std::vector<uint64_t> Lignes;
  int32_t Nom = 0, Prenom = 0, Classe = 0;
  // The rows last asked about, in their order: the same rows again need no set made.
  std::vector<uint32_t> Rangees;
};
LargeursTextes LargeursEleves;

// Records 3 and 70 give two words, with bit 3 set in the first and bit 6 in the second. The size
// depends on the highest number alone, so two lists of the same students compare equal in whatever
// order they stand.
std::vector<uint64_t> EnsembleLignes(const std::vector<uint32_t>& Lignes) {
  if (Lignes.empty()) return {};
  std::vector<uint64_t> bits(*std::max_element(Lignes.begin(), Lignes.end()) / 64 + 1, 0);
  for (uint32_t n : Lignes) bits[n / 64] |= uint64_t{1} << (n % 64);
  return bits;
}

// Tries the cheapest proof first: the same rows in the same order, then the same set of students,
// and only then measures the texts again. The reference returned is to a shared record, which the
// next measure overwrites.
const LargeursTextes& LargeursDesTextes(const TFicheListeEleves* Fiche) {
  TVekStringList* l = Fiche->Liste->Liste();
  const std::vector<uint32_t>& lignes = Fiche->Lignes;
  const QFont police = l->font();
  const int dpi = l->viewport()->logicalDpiX();
  const uint64_t eleves = TableEleves != nullptr ? VersionTable(TableEleves) : 0;
  const uint64_t classes = TableClasses != nullptr ? VersionTable(TableClasses) : 0;
  // No row (the list docked, not filled yet): the margins alone, the last measures kept.
  static const LargeursTextes Vides{true, {}, 0, 0, 0, {}, 2 * MargeCellule, 2 * MargeCellule, 2 * MargeCellule, {}};
  if (lignes.empty()) return Vides;
  LargeursTextes& c = LargeursEleves;
  const bool memes = c.Valides && c.Police == police && c.Dpi == dpi && c.Eleves == eleves && c.Classes == classes;
  // The usual case of a repeated layout, settled without building the set.
  if (memes && c.Rangees == lignes) return c;
  std::vector<uint64_t> ensemble = EnsembleLignes(lignes);
  // A sort changes the order of the rows but not the widest text: the widths stand, and the new
  // order is noted for the quicker test next time.
  if (memes && c.Lignes == ensemble) {
    c.Rangees = lignes;
    return c;
  }
  // The texts as the records hold them, read in place: the table is not moved.
  std::vector<std::string_view> noms, prenoms, nomsClasses;
  // A homonym's first names as his cell shows them, with the text that tells him apart.
  std::deque<std::string> distingues;
  // A class's name once, however many of its students the list shows.
  std::vector<bool> classesVues;
  if (TableEleves != nullptr) {
    noms.reserve(lignes.size());
    prenoms.reserve(lignes.size());
    for (uint32_t n : lignes) {
      const auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, n));
      if (e == nullptr) continue;
      noms.push_back(e->Nom.Vue());
      if (const QString distinction = DistinctionEleve(n); !distinction.isEmpty()) {
        const QString p = e->Prenoms.EnQString();
        // The views in prenoms point into these strings. A deque leaves its elements where they
        // are when it grows at the end; a vector would move them and leave the earlier views
        // dangling.
        distingues.push_back(QStringVersAnsi(p.isEmpty() ? distinction : p + u' ' + distinction));
        prenoms.push_back(distingues.back());
      } else {
        prenoms.push_back(e->Prenoms.Vue());
      }
      const uint32_t classe = e->Annees[1].Classe;
      // Indexed by class record number, grown on demand since the highest one is not known
      // beforehand. Slot 0, a student without a class, is passed by the next test.
      if (classe >= classesVues.size()) classesVues.resize(classe + 1, false);
      if (classe == 0 || classesVues[classe] || TableClasses == nullptr) continue;
      classesVues[classe] = true;
      if (const auto* k = static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, classe)))
        nomsClasses.push_back(k->Nom.Vue());
    }
  }
  const auto besoin = [&](const std::vector<std::string_view>& Textes) {
    return PlusGrandeLargeurAnsi(police, l->viewport(), Textes) + 2 * MargeCellule;
  };
  // The values go in by position: the three widths have the same type, so exchanging two of them,
  // or two fields of the struct, would compile and give the columns each other's width.
  c = {true, police, dpi, eleves, classes, std::move(ensemble), besoin(noms), besoin(prenoms), besoin(nomsClasses), lignes};
  return c;
}

}  // namespace

// Writes the sort key of the current student for column Numero: 0 and 1 are the name, 2 the first
// names, 3 and 12 dates, the others the column's text. False is returned for a number that no
// column has, and ChargerLesEleves then falls back on the name.
bool CleTriEleve(uint8_t Numero, ChaineCourte<40>& Cle) {
  // Name (the name key too) and first names: their first 40 characters as stored, already
  // Windows-1252.
  if (Numero <= 2) {
    // An empty key still counts as a success: a missing student must not cancel the whole sort.
    if (!EleveCourantValide()) {
      Cle.Affecter(std::string_view());
      return true;
    }
    CleNomEleve(*TableEleves, Numero, Cle);
    return true;
  }
  QString t;
  switch (Numero) {
    // Dates get their key from CleTriDate, as the general text key would order them by their
    // displayed characters instead of by day.
    case 3:
      TexteEleveNaissance(t);
      CleTriDate(t, Cle);
      return true;
    case 12:
      TexteEleveDateEntree(t);
      CleTriDate(t, Cle);
      return true;
    // This column shows the place with its department but is sorted on the place alone.
    case 6: TexteEleveLieu(t); break;
    default: {
      auto it = std::find_if(Colonnes.begin(), Colonnes.end(), [Numero](const DefinitionColonne& c) { return c.Numero == Numero; });
      if (it == Colonnes.end()) return false;
      it->TexteCellule(t);
      break;
    }
  }
  CleDeTri(t, Cle);
  return true;
}

// ---- The form ----

TFicheListeEleves::TFicheListeEleves(QWidget* Parent) : TFicheListeRessource(5, QStringLiteral("Eleves"), Parent) {
  SButtonEditerColonnesEleves = new TVekSpeedButton(PanelTitre);
  SButtonEditerColonnesEleves->setObjectName(QStringLiteral("SButtonEditerColonnesEleves"));
  SButtonEditerColonnesEleves->setToolTip(Traduire("EcnLstEleveColonnes", QStringLiteral("Personnaliser les colonnes")));
  SButtonEditerColonnesEleves->setGeometry(40, 0, 20, 20);
  SButtonEditerColonnesEleves->SetFlat(true);
  SButtonEditerColonnesEleves->SetGlyph(ImageColonnes());
  // A first state only: DefinirColonnes and Retailler set it again, taking the current tab into
  // account.
  SButtonEditerColonnesEleves->setVisible(ProfesseurCourant == 0);
  SButtonEditerColonnesEleves->OnClick = [](TVekSpeedButton*) { EditerColonnesListe(); };
  Liste->Liste()->SetDefaultRowHeight(19);

  // Both row callbacks position by row number rather than stepping through the table, because the
  // rows follow Lignes and not an index of TableEleves.
  Liste->SurAccederAuPremier = [this](TVekSortedStringList*, TListCoord c) {
    return TableTriEleves != nullptr && AllerEleveLigne(this, c.Y);
  };
  Liste->SurAvancer = [this](TVekSortedStringList*, TListCoord c) {
    return TableTriEleves != nullptr && AllerEleveLigne(this, c.Y);
  };
  Liste->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { TrierLesEleves(); };
  Liste->SurSuppression = [](TVekSortedStringList*) { SupprimerElevesSelectionnes(); };
  // The first listed student from the name typed on (a student the list does not show is passed).
  Liste->SurParseur = [this](TVekSortedStringList*, const QString& Texte) {
    // The search leaves the table on the student it found; from there index 2, the order of names,
    // is followed until a student with a row turns up. The answer is -1 when the index ends first.
    // The table stays where the walk stopped.
    if (!ChercherEleveParNom(Texte)) return -1;
    int32_t l = LigneEnregistrement(NumeroEnregistrement(TableEleves));
    while (l <= 0 && StatutTable > 0) {
      EnregistrementSuivant(TableEleves, 2);
      if (StatutTable > 0) l = LigneEnregistrement(NumeroEnregistrement(TableEleves));
    }
    return l > 0 ? l : -1;
  };
  Liste->SurAccederInfoFantome = [this](TVekSortedStringList* L, int, int) {
    QString texte;
    if (L->NombreLignesSelectionnees() == 0) return texte;
    // Reading the name moves the table, so its position is restored before the text is returned.
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    TypeEleve e;
    if (LireEleve(EnregistrementLigne(static_cast<int32_t>(L->LigneSelectionnee(1))), e)) texte = e.Nom.EnQString();
    return texte;
  };
}

// The sort table and the groups cache are globals that the fills of this form create, so they go
// with it.
TFicheListeEleves::~TFicheListeEleves() {
  DetruireTableTri(TableTriEleves);
  DetruireCacheGroupesEleves();
}

// Tells whether the column widths come from the catalogue; when they do not, AjusterLargeurs
// starts from the default width.
bool TFicheListeEleves::AvecCatalogue() const { return OngletCourant == OngletRessources; }

void TFicheListeEleves::Retailler() {
  // A resident form may be resized while another list is on screen; nothing is laid out then.
  if (!FActive || ListeRessourceCourante != GenreListe) return;
  // The font of the width class.
  constexpr std::array<int, 4> Petites = {8, 8, 8, 9}, Grandes = {6, 7, 7, 7};
  // Brings the class into 1 to 4, then to an index from 0 to 3: class 4 gives 9 points with
  // PetitesPolices and 7 without, and a class of 0 is treated as 1.
  const std::size_t c = static_cast<std::size_t>(std::clamp(ClasseLargeurEcran, 1, 4) - 1);
  QFont police = Liste->Liste()->font();
  police.setPointSize(PetitesPolices ? Petites[c] : Grandes[c]);
  // The font is set before the widths are fitted, since the measures depend on it.
  Liste->Liste()->setFont(police);
  // Outside the catalogue's area the widths are the list's own, fitted here.
  if (!AvecCatalogue()) AjusterLargeurs();
  TFicheListeRessource::Retailler();
  const bool editeur = ProfesseurCourant == 0 && OngletCourant == OngletRessources;
  SButtonEditerColonnesEleves->setVisible(editeur);
  // The title starts after the columns button, which takes 40 to 60, or at 40 when the button is
  // hidden.
  const int gauche = editeur ? 60 : 40;
  TitreListe->setGeometry(gauche, 0, std::max(0, PanelTitre->width() - gauche), 20);
  LabelTitre->setGeometry(4, 0, std::max(0, TitreListe->width() - 8), 20);
}

// Must run after the rows and the font are set, because LargeursDesTextes measures Lignes in the
// list's current font.
void TFicheListeEleves::AjusterLargeurs() {
  TVekStringList* l = Liste->Liste();
  // Back to the default first, so that columns widened for an earlier set of rows can become
  // narrow again.
  if (!AvecCatalogue())
    for (const QString& nom : {ColNom, ColPrenom, ColClasse}) l->FixerLargeurColonneNommee(nom, LargeurColonneParDefaut);
  const LargeursTextes& besoins = LargeursDesTextes(this);
  // The room the layout rule gives the columns, less the list's frame and lines.
  int32_t colonnes = 0;
  for (int32_t i = 0; i < l->ColCount(); ++i) colonnes += l->ColWidths(i) + l->Geometrie().LV;
  const DispositionDonnees d = CalculerDispositionDonnees(LargeurClient, HauteurUtile, LargeurZoneDroite, LargeurDefilement, 0);
  // LargeurTotale less the columns is what the frame takes. With three columns of 90 and lines of
  // 1, colonnes is 273; for a total of 277 and a maximum of 400, the columns may share 400 - 4 =
  // 396.
  const int32_t place = d.LargeurMaxColonnes - (l->LargeurTotale() - colonnes);
  DonnerLargeursNecessaires(l, {{ColNom, besoins.Nom}, {ColPrenom, besoins.Prenom}, {ColClasse, besoins.Classe}}, place);
}

QString TFicheListeEleves::TexteTitre() const {
  // The count comes from the students the user may see and not from Lignes, so it is right before
  // the list is filled too.
  return Traduire("EcnEleveEleves", QStringLiteral("Elèves")) + QStringLiteral(" : ") + QString::number(TElevesVus().Nombre());
}

// Rebuilds the columns for the current tab and user, then the sorts, then the rights to edit. The
// order matters: a sort can be placed only on a column that already exists.
void TFicheListeEleves::DefinirColonnes() {
  const bool ressources = OngletCourant == OngletRessources;
  Liste->Liste()->ColonnesEnLot([&] {
    Liste->ViderColonnes();
    for (const DefinitionColonne& d : Colonnes) {
      if (!ColonneDefinie(d)) continue;
      const QString nom = QString::fromLatin1(d.Nom);
      QString court, long_;
      TitresColonne(nom, court, long_);
      // The titles are captured by value, as the grid keeps this function long after the loop's
      // strings are gone.
      auto titre = [court, long_](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        QFont gras = L->font();
        gras.setBold(true);
        // The long title is used when it fits in bold with 8 to spare: in a cell of 90 it may take
        // 82. Otherwise the short one is drawn, unless the catalogue has none.
        const bool large = AvanceTexte(gras, nullptr, long_) <= R.width() - 8;
        DessinerTitreColonne(L, R, large || court.isEmpty() ? long_ : court);
      };
      TProcedureDessin creation;
      // Only these three columns draw something in the creation row; the others pass an empty
      // function.
      if (nom == ColNom || nom == ColPrenom || nom == ColNaissance) {
        creation = [nom](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
          const bool enCours = L->OperationEnCours() == OperationCreation;
          // At rest the creation row shows just its invitation, under the name; once a creation is
          // under way the cells show what EleveCourant has received so far.
          if (nom == ColNom && !enCours)
            return DessinerCreationColonne(L, R, Traduire("EcnEleveNouveau", "Nouveau"));
          if (!enCours || L->Canvas() == nullptr) return;
          QString t;
          if (nom == ColNom) t = EleveCourant.Nom.EnQString();
          if (nom == ColPrenom) t = EleveCourant.Prenoms.EnQString();
          if (nom == ColNaissance && EleveCourant.DateNaissance != 0) t = TexteDateEleve(EleveCourant.DateNaissance);
          DessinerTexteCellule(L, R, 0, t, Qt::AlignLeft);
        };
      }
      void (*texte)(QString&) = d.TexteCellule;
      const bool rouge = nom == ColNom;
      // The name, first names and class tell two students apart: cut in their middle.
      const bool identite = rouge || nom == ColPrenom || nom == ColClasse;
      auto donnee = [texte, rouge, identite](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        // The row callback may have failed to find the student; the cell is then left blank
        // instead of showing another's data.
        if (!EleveCourantValide()) return;
        QString t;
        texte(t);
        // A name in red marks a student who has no class.
        const TCouleur c = rouge && TableEleves->Annees[1].Classe == 0 ? clRed : 0;
        DessinerTexteCellule(L, R, Etat, t, Qt::AlignLeft, c, MargeCellule, identite ? CoupeNom : Qt::ElideRight);
      };
      TProcedureEdition editer;
      if (d.Editer != nullptr) {
        // The member pointer is copied and bound to this form, which gives the grid a plain
        // function to call.
        auto m = d.Editer;
        editer = [this, m](TVekStringList*, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
          (this->*m)(ACol, ARow, Pas, Continuer);
        };
      }
      Liste->AjouterColonne(nom, LargeurColonneParDefaut, titre, creation, donnee, editer, QString());
      if (d.Editer == nullptr) Liste->RendreColonneNommeeModifiable(nom, false);
    }
    // The entry order: name, first names, class, birth date, sex.
    int32_t rang = 0;
    for (const QString& nom : {ColNom, ColPrenom, ColClasse, ColNaissance, ColSexe}) {
      // A column not defined for this tab gives no number and takes no rank, so the ranks stay
      // consecutive: 1 to 5 on the resources tab, 1 to 3 elsewhere.
      const int32_t n = Liste->NumeroColonne(nom);
      if (n > 0) Liste->FixerOrdreSaisie(n, ++rang);
    }
    // No other column is visited.
    for (int32_t r = rang + 1; r <= Liste->NombreColonnes(); ++r) Liste->FixerOrdreSaisie(0, r);
    Liste->DeplacerColonneNommee(ColNom, 1);
    const bool editeur = ProfesseurCourant == 0 && ressources;
    SButtonEditerColonnesEleves->setVisible(editeur);
    TitreListe->setGeometry(editeur ? 60 : 40, 0, std::max(0, PanelTitre->width() - (editeur ? 60 : 40)), 20);
    Liste->Liste()->ReconstruireColonnes();
  });
  Liste->Liste()->SetDefaultRowHeight(19);
  if (ressources) {
    Liste->SetNombreTris(2);
    Liste->FixerTitreTri(1, Traduire("EcnEleveTri1", "Tri 1"));
    Liste->FixerTitreTri(2, Traduire("EcnEleveTri2", "Tri 2"));
    // The remembered column may no longer exist, for instance one reserved to ProfesseurCourant 0
    // when a teacher is now the user; the first names replace it.
    const QString deux = ColonneTriEleves2.EnQString();
    Liste->PlacerTri(2, !deux.isEmpty() && Liste->NumeroColonne(deux) > 0 ? deux : ColPrenom);
  } else {
    Liste->SetNombreTris(1);
    Liste->FixerTitreTri(1, Traduire("EcnEleveTri", "Tri"));
  }
  // A sort already placed on the grid is respected; the remembered name serves only when there is
  // none, with the name as last resort.
  if (Liste->ColonneTri(1).isEmpty()) {
    const QString un = ColonneTriEleves1.EnQString();
    Liste->PlacerTri(1, !un.isEmpty() && Liste->NumeroColonne(un) > 0 ? un : ColNom);
  }
  // Editing is left to the resources tab with ProfesseurCourant at 0 or 1; elsewhere the list can
  // only be read and selected from.
  if (!ressources || ProfesseurCourant > 1) {
    InterdireEditionListe(Liste);
  } else {
    AutoriserEditionListe(Liste);
    // A base of the teacher edition creates its students in a class (the class view's
    // "Nouveau" row): a student without a class does not belong in it.
    if (ProfesseurCourant == 1) {
      TVekStringList* l = Liste->Liste();
      // One fixed row is kept and the creation option removed. The row count is set to zero here
      // and given again by ChargerLesEleves at the fill.
      l->SetFixedRows(1);
      Liste->FixerNombreLignes(0, 0);
      l->SetVekOptions(static_cast<TVekOptions>(l->VekOptions() & ~AvecCreation));
    }
  }
  // Set after both branches, so that several students can be selected even where editing is
  // forbidden.
  Liste->Liste()->SetVekOptions(static_cast<TVekOptions>(Liste->Liste()->VekOptions() | AvecMultiSelec));
}

// Lignes goes with the sort table it was read from. The text widths in LargeursEleves are kept, so
// that filling the same students again need not measure them.
void TFicheListeEleves::LibererTri() {
  DetruireTableTri(TableTriEleves);
  DetruireCacheGroupesEleves();
  Lignes.clear();
}

// Applies the catalogue's columns, collects the visible students, loads them sorted, and fits the
// widths last, when Lignes is known.
void TFicheListeEleves::RemplirLignes() {
  // A cursor moved by the catalogue's columns sorts nothing: the fill sorts at its end.
  FRemplissage = true;
  // Placing the columns can call TrierLesEleves, which returns at once while FRemplissage is set;
  // the flag must be lowered again before any later sort.
  if (AvecCatalogue()) AppliquerColonnesCatalogue(Liste, GenreCatalogue());
  FRemplissage = false;
  // The groups are read for the rows that show them (the cache keeps them until the next fill).
  CreerCacheGroupesEleves();
  std::vector<RangeeEleve> lignes;
  if (TableEleves != nullptr) {
    // The students in the order of index 1, the table not moved.
    const TElevesVus vus;
    std::vector<uint32_t> numeros(NombreEnregistrements(TableEleves));
    numeros.resize(NumerosDansIndex(TableEleves, 1, 1, numeros.data(), static_cast<uint32_t>(numeros.size())));
    lignes.reserve(numeros.size());
    // Zero numbers and students the user may not see are left out, so the rest of the load needs
    // no further test of visibility.
    for (const uint32_t n : numeros)
      if (n != 0 && vus.Contient(n)) lignes.push_back({n, 0});
  }
  // Creates the table even for an empty list: its existence tells the callbacks that the list has
  // been filled.
  CreerTableTri(TableTriEleves);
  ChargerLesEleves(lignes);
  // The catalogue's widths given back above, then the rows' texts measured when they changed.
  AjusterLargeurs();
}

// Sorts the rows already listed without choosing the students again, keeping the value that each
// row carries.
void TFicheListeEleves::TrierLesEleves() {
  if (TableTriEleves == nullptr || FRemplissage) return;
  // The rows are copied out first because ChargerLesEleves creates the sort table anew.
  std::vector<RangeeEleve> lignes;
  // Goes up to the highest record number and not the count, and passes over numbers that hold no
  // record.
  const uint32_t nombre = NumeroMaximalTable(TableTriEleves);
  lignes.reserve(nombre);
  for (uint32_t i = 1; i <= nombre; ++i)
    if (const auto* r = static_cast<const TypeLigneTri*>(EnregistrementStocke(TableTriEleves, i)))
      lignes.push_back({r->NumeroLigne, r->ValeurLigne});
  ChargerLesEleves(lignes);
}

// Builds the sort table from the given rows, on the columns now chosen, and derives Lignes, the
// grid's row count and the selection from it.
void TFicheListeEleves::ChargerLesEleves(const std::vector<RangeeEleve>& Rangees) {
  TypeTableauIndices selection;
  // Saved before the rows change places: the row numbers selected now would point to other
  // students after the sort.
  SauverSelection(selection);
  const bool ressources = OngletCourant == OngletRessources;
  // A second try happens only when a column gave no key. It sorts by name and first names, whose
  // keys cannot fail, so two passes are enough.
  for (int essai = 0; essai < 2; ++essai) {
    const QString un = Liste->ColonneTri(1), deux = ressources ? Liste->ColonneTri(2) : QString();
    // With no column chosen the defaults are written to the shared names as well, which keeps them
    // usable for the next DefinirColonnes.
    ColonneTriEleves1.Affecter(un.isEmpty() ? ColNom : un);
    if (ressources) ColonneTriEleves2.Affecter(deux.isEmpty() ? ColPrenom : deux);
    const uint8_t n1 = NumeroColonneEleve(ColonneTriEleves1.EnQString());
    const uint8_t n2 = ressources ? NumeroColonneEleve(ColonneTriEleves2.EnQString()) : 0;
    bool valide = true;
    // The keys of every row, written where the table stores its records, then the table loaded
    // in one sort: ties in the order of creation. The names' keys are read in place, the other
    // columns' from the student made current.
    const bool enPlace = n1 <= 2 && (!ressources || n2 <= 2);
    // Sorted by name first, the rows are taken in the order of the names' index, ties put back
    // in the order of creation: the load finds them in order and sorts nothing.
    const bool parNoms = enPlace && n1 != 2;
    // A sort by first names alone or first is also read in place, but index 2 starts with the name
    // and cannot give its order, so those rows start from creation order and are sorted by the
    // load.
    const std::vector<uint32_t> ordre = parNoms ? OrdreSelonIndex(Rangees, 2) : OrdreDeCreation(Rangees);
    {
      // Created anew at each try, so that no record of a failed one remains.
      CreerTableTri(TableTriEleves);
      const auto nombre = static_cast<uint32_t>(ordre.size());
      ReserverEnregistrements(TableTriEleves, nombre, true);
      // Lives in this inner block, so the load is over before another try creates the table again
      // and before the rows are read back. Terminer is reached only when the keys are valid.
      ChargementTable chargement(TableTriEleves);
      // The records laid as the table stores them (its size rounded up), where it stores them
      // when it can: they go in as one lot.
      const auto taille = static_cast<std::size_t>(TailleEnregistrementTable(TableTriEleves));
      std::vector<uint8_t> ailleurs;
      // Null when there is no row or the table cannot give the space; the records are then built
      // in a buffer of the same layout and copied in by the addition below.
      auto* lot = nombre > 0 ? static_cast<uint8_t*>(EmplacementsEnFin(TableTriEleves, nombre)) : nullptr;
      if (lot == nullptr) {
        ailleurs.resize(taille * nombre);
        lot = ailleurs.data();
      }
      if (enPlace) {
        // The names read in the rows' given order (the students' order when the list is filled),
        // each key written at its row's place: the students' records are walked as they lie.
        std::vector<uint32_t> place(Rangees.size(), nombre);
        // Inverts ordre: from 1, 2, 0 it makes place[1] = 0, place[2] = 1 and place[0] = 2. The
        // slots start at nombre, which means that the row has no place.
        for (uint32_t k = 0; k < nombre; ++k) place[ordre[k]] = k;
        for (std::size_t j = 0; j < Rangees.size(); ++j) {
          if (place[j] >= nombre) continue;
          uint8_t* r = lot + taille * place[j];
          // Clears the whole stored size, rounding included, so that unused keys are empty and
          // compare equal.
          std::memset(r, 0, taille);
          auto& l = *reinterpret_cast<TypeLigneTri*>(r);
          l.NumeroLigne = Rangees[j].Numero;
          l.ValeurLigne = Rangees[j].Valeur;
          const auto* e = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, l.NumeroLigne));
          // A row whose student cannot be read keeps its number and empty keys, which sorts it
          // ahead of the named ones.
          if (e == nullptr) continue;
          CleNomEleve(*e, n1, l.CleTri1);
          // Number 0 is the name again: with a single sort column it settles equal first keys, and
          // with two columns it is the third key.
          CleNomEleve(*e, ressources ? n2 : 0, l.CleTri2);
          if (ressources) CleNomEleve(*e, 0, l.CleTri3);
        }
      } else {
        // Here each student is made current, because the text functions read the current record;
        // the position is restored at the end of the block.
        GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
        // Stops at the first key that cannot be made: the whole lot will be discarded.
        for (uint32_t k = 0; k < nombre && valide; ++k) {
          uint8_t* r = lot + taille * k;
          std::memset(r, 0, taille);
          auto& l = *reinterpret_cast<TypeLigneTri*>(r);
          l.NumeroLigne = Rangees[ordre[k]].Numero;
          l.ValeurLigne = Rangees[ordre[k]].Valeur;
          if (!Aller(TableEleves, l.NumeroLigne)) continue;
          valide = CleTriEleve(n1, l.CleTri1);
          if (ressources) {
            valide = valide && CleTriEleve(n2, l.CleTri2);
            CleTriEleve(0, l.CleTri3);
          } else {
            CleTriEleve(0, l.CleTri2);
          }
        }
      }
      if (valide) {
        // Possible only for the name order, where the rows already stand by key. Index 2 goes on
        // to the birth date for namesakes, and this puts them back in creation order.
        if (parNoms) OrdonnerEgales(lot, nombre, taille);
        if (nombre > 0) AjouterEnregistrements(TableTriEleves, lot, nombre, static_cast<uint32_t>(taille));
        chargement.Terminer();
      }
    }
    if (valide) break;
    AfficherMessage(true, Traduire("EcnEleveTriNonEffectue", "Le tri n'est pas effectué"), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    // Replaces the refused choice on the grid itself, from which the second try reads its columns.
    Liste->PlacerTri(1, ColNom);
    if (ressources) Liste->PlacerTri(2, ColPrenom);
  }
  // The rows in the keys' order, the table not moved.
  Lignes.clear();
  Lignes.reserve(NombreEnregistrements(TableTriEleves));
  // The rows arrive in lots through a plain function pointer, so the vector travels as the untyped
  // Donnees argument and is cast back inside.
  ParcourirIndexParLots(
      TableTriEleves, 1,
      [](void* Donnees, const void* const* Enregistrements, uint32_t Nombre) {
        auto& lignes = *static_cast<std::vector<uint32_t>*>(Donnees);
        for (uint32_t k = 0; k < Nombre; ++k)
          lignes.push_back(uint32_t{static_cast<const TypeLigneTri*>(Enregistrements[k])->NumeroLigne});
      },
      &Lignes);
  // The grid must know its rows before the selection is restored, since the saved students are
  // looked up as rows.
  Liste->FixerNombreLignes(static_cast<int32_t>(Lignes.size()), 0);
  RestaurerSelection(selection);
  Liste->Liste()->InvaliderListe();
}

// Carries the grid's selection over to the shared set, to EleveCourant, and to the selections of
// the classes and groups.
void TFicheListeEleves::SurSelection() {
  TypeTableauIndices& s = DescripteursListesRessources[5].Selection;
  // Without a filled list the grid has no rows to tell the selection, so the shared set is left as
  // it is.
  if (TableTriEleves != nullptr) {
    ViderEnsemble(s);
    for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i) {
      const uint32_t n = EnregistrementLigne(static_cast<int32_t>(Liste->LigneSelectionnee(i)));
      if (n != 0) AjouterElement(n, s);
    }
  }
  const std::vector<uint32_t> choisis = Trie(s);
  // The lowest record number is taken, whatever the order of the clicks or of the rows; an empty
  // or unreadable choice clears EleveCourant.
  if (choisis.empty() || !LireEleve(choisis.front(), EleveCourant)) ViderEleve(EleveCourant);
  // The list on screen keeps its own selection: resource list 3 is the classes, and list 4 is
  // treated the same way for the groups.
  if (ListeRessourceCourante != 3) SelectionnerClassesDesEleves();
  if (ListeRessourceCourante != 4) SelectionnerGroupesDesEleves();
  MettreAJourTitre();
  if (FActive) RafraichirAffichage(false, 1);
}

// The second sort counts only where the list has two; a name left from another tab must not
// trigger a refill.
bool TFicheListeEleves::TrieSur(const QString& Colonne) const {
  return Liste->ColonneTri(1) == Colonne || (Liste->NombreTris() > 1 && Liste->ColonneTri(2) == Colonne);
}

// Called after an edit of the column Colonne. The refill waits until the entry ends or reaches the
// last row, because sorting at each cell would move the rows under a user going down the column.
void TFicheListeEleves::RafraichirSiTrie(const QString& Colonne, int32_t ARow, bool Continuer) {
  if (!TrieSur(Colonne)) return;
  TVekStringList* l = Liste->Liste();
  const bool derniere = !Lignes.empty() && ARow == l->RowCount() - 1;
  if (!Continuer || derniere) RafraichirListeEleves();
}

// ---- In-place editing ----

void TFicheListeEleves::ModifierNomEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  // In a creation the name is only kept in EleveCourant; no record exists until the first names
  // are given.
  const bool creation = l->OperationEnCours() == OperationCreation;
  const uint32_t eleve = EleveEdite(this, l, ARow);
  if (!creation && eleve == 0) {
    Continuer = false;
    return;
  }
  QString nom = creation ? QString() : EleveCourant.Nom.EnQString();
  const bool valide = SaisirChampCellule(l, 0, ACol, ARow, 20, true, true, nom, Traduire("KalColonNomLong", "Nom"));
  Continuer = (EtatSaisie & SaisieAnnulee) == 0;
  // Pas tells the grid where to go next: 1 moves on, 0 stays on this cell so that a refused text
  // can be corrected.
  Pas = 1;
  if (valide && !AccepterNomSaisi(nom)) {
    Pas = 0;
  } else if (valide) {
    EleveCourant.Nom.Affecter(nom.left(20));
    if (!creation) {
      // Read afresh so that the write changes the name alone, whatever else EleveCourant holds.
      TypeEleve e;
      if (LireEleve(eleve, e)) {
        e.Nom = EleveCourant.Nom;
        if (!ModifierEleve(eleve, e)) {
          RefuserDoublon();
          Pas = 0;
        } else {
          l->InvalidateRow(ARow);
        }
      }
    }
  }
  RafraichirSiTrie(ColNom, ARow, Continuer);
}

// Edits the first names and, in the creation row, stores the new student, so it must come after
// the name and before the cells that need a record.
void TFicheListeEleves::ModifierPrenomEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  const bool creation = l->OperationEnCours() == OperationCreation;
  const uint32_t eleve = creation ? 0 : EleveEdite(this, l, ARow);
  if (!creation && eleve == 0) {
    Continuer = false;
    return;
  }
  QString prenoms = creation ? QString() : EleveCourant.Prenoms.EnQString();
  if (!creation) {
    // The stored first names are preferred to those of EleveCourant, which may belong to another
    // student than the one of this row.
    TypeEleve e;
    if (LireEleve(eleve, e)) prenoms = e.Prenoms.EnQString();
  }
  const bool valide = SaisirChampCellule(l, 0, ACol, ARow, 25, true, false, prenoms,
                                        Traduire("EcnLstEleveTitreColonnePrenom", QString::fromUtf8("Prénom")));
  Continuer = (EtatSaisie & SaisieAnnulee) == 0;
  if (!valide) {
    // A faulty entry keeps the user on the cell; a cancelled or empty one moves on.
    Pas = (EtatSaisie & SaisieErreur) != 0 ? 0 : 1;
    // Nothing stored: a creation ends here.
    if (creation) Continuer = false;
    RafraichirSiTrie(ColPrenom, ARow, Continuer);
    return;
  }
  AccepterNomSaisi(prenoms, QString(), false);
  EleveCourant.Prenoms.Affecter(prenoms.left(25));
  bool enregistre;
  if (creation) {
    TypeEleve nouveau = EleveCourant;
    // A new student starts without a birth date or a class; the date has its own cell later in the
    // entry.
    nouveau.DateNaissance = 0;
    nouveau.Annees[1].Classe = 0;
    enregistre = AjouterEleve(nouveau, 0);
    // Taken back from the table to obtain the Identifiant, by which EleveEdite finds the student
    // again for the birth date and the sex.
    if (enregistre) EleveCourant = *TableEleves;
  } else {
    TypeEleve e;
    enregistre = LireEleve(eleve, e);
    if (enregistre) {
      e.Prenoms = EleveCourant.Prenoms;
      enregistre = ModifierEleve(eleve, e);
    }
  }
  if (!enregistre) {
    RefuserDoublon();
    Pas = 1;
    // No student was created: the birth date and sex would have none to go to.
    if (creation) Continuer = false;
  } else {
    l->InvalidateRow(ARow);
  }
  RafraichirSiTrie(ColPrenom, ARow, Continuer);
}

// Lets the user pick a class from a list instead of typing one, and refuses the changes that
// grades forbid.
void TFicheListeEleves::ModifierClasseEleve(int32_t, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  // The creation row passes over this cell: a class is given once the student exists.
  if (l->OperationEnCours() == OperationCreation) return;
  const uint32_t eleve = EleveEdite(this, l, ARow);
  TypeEleve e;
  if (!LireEleve(eleve, e)) {
    Continuer = false;
    return;
  }
  // "Aucune", then the classes in name order.
  std::vector<uint32_t> classes{0};
  std::vector<QStringList> lignes{{Traduire("EcnEleveAucune", "Aucune")}};
  if (TableClasses != nullptr) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    PremierEnregistrement(TableClasses, 2);
    while (StatutTable > 0) {
      // A class without a name could not be told apart in the list and is not offered.
      if (TableClasses->Nom.Longueur != 0) {
        classes.push_back(NumeroEnregistrement(TableClasses));
        lignes.push_back({TableClasses->Nom.EnQString()});
      }
      EnregistrementSuivant(TableClasses, 2);
    }
  }
  const QRect zone(l->viewport()->mapToGlobal(QPoint(0, 0)), l->viewport()->size());
  // "Aucune" bold italic and centred, the classes bold.
  std::vector<StyleLigneChoix> styles(lignes.size(), StyleLigneChoix{true, false, false});
  styles[0] = {true, true, true};
  const int32_t choix = ChoisirLignesSelection(zone, Traduire("EcnEleveClasses", "Classes"), Traduire("EcnEleveFermer", "Fermer"),
                                               {138}, lignes, {}, styles);
  // Validated with no row: the same cell again.
  if (choix == ChoixSansLigne) {
    Pas = 0;
    return;
  }
  // Choices are counted from 1: 1 is "Aucune" and 3 is classes[2]. A number outside the list ends
  // the edit with nothing changed.
  if (choix < 1 || choix > static_cast<int32_t>(classes.size())) {
    Continuer = false;
    return;
  }
  const uint32_t classe = classes[static_cast<std::size_t>(choix - 1)];
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // NombreNotesDeLEleve takes no argument, so the student must be current before his grades are
  // counted.
  Aller(TableEleves, eleve);
  const bool notes = NombreNotesDeLEleve() > 0;
  const QString nom = e.Nom.EnQString() + u' ';
  if (classe == 0) {
    if (notes) {
      AfficherMessage(true,
                      Traduire("EcnEleveLEleve", "L'élève ") + nom +
                          Traduire("EcnEleveEnleveNotes", "ne peut être enlevé de la classe car il a des notes."),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
      Continuer = false;
      return;
    }
    ChangerClasseEleve(eleve, 0, false);
  } else {
    // Grades block a change from one class to another, but a student who has grades and no class
    // may still receive one.
    if (notes && e.Annees[1].Classe != 0) {
      AfficherMessage(true,
                      Traduire("EcnEleveLEleve", "L'élève ") + nom +
                          Traduire("EcnEleveChangerNotes", "ne peut changer de classe car il a déjà des notes."),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
      Continuer = false;
      return;
    }
    if (Aller(TableClasses, classe)) {
      // MettreEleveDansClasseCourante works on the current records of both tables, so the class
      // and the student are each positioned just before it.
      Aller(TableEleves, eleve);
      MettreEleveDansClasseCourante();
    }
  }
  Pas = 1;
  l->InvalidateRow(ARow);
  RafraichirSiTrie(ColClasse, ARow, Continuer);
}

// Serves an existing student and the creation row alike, as the student is already stored when
// this cell is reached.
void TFicheListeEleves::ModifierNaissanceEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  const uint32_t eleve = EleveEdite(this, l, ARow);
  TypeEleve e;
  if (!LireEleve(eleve, e)) {
    Continuer = false;
    return;
  }
  // The floor drops the time of day, which lets a birth date of today pass the comparison below.
  const TypeDate aujourdhui = std::floor(Maintenant());
  // Without a stored date the field opens on today's.
  QString texte = TexteDateEleve(e.DateNaissance > 0 ? e.DateNaissance : aujourdhui);
  const QRect zone = l->CellRect(ACol, ARow);
  const bool valide = SaisirChampZone(l->viewport(), 0, zone, 10, true, true, false, texte);
  Continuer = (EtatSaisie & SaisieAnnulee) == 0;
  if (!valide) {
    Pas = (EtatSaisie & SaisieErreur) != 0 ? 0 : 1;
  } else {
    texte = texte.trimmed();
    const TypeDate date = ChaineEnDate(texte.toStdString(), QStringLiteral("dd/MM/yyyy"));
    // A negative result or a day after today is refused and the cell is kept.
    if (date < 0 || date > aujourdhui) {
      Refuser(texte + Traduire("EcnEleveDateInvalide", " n'est pas une date valide"));
      Pas = 0;
    } else if (date != e.DateNaissance) {
      e.DateNaissance = date;
      if (ModifierEleve(eleve, e)) {
        EleveCourant.DateNaissance = date;
      } else {
        RefuserDoublon();
        Pas = 0;
      }
    }
  }
  // The refill comes at the end of the entry, so that the creation row is not rebuilt while there
  // are still cells to fill.
  if (!Continuer) RafraichirListeEleves();
}

// Outside a creation there is nothing to type: opening the cell switches the sex, 1 becoming 0 and
// any other value 1, and the edit ends there. In a creation the letter is typed and closes the
// entry.
void TFicheListeEleves::ModifierSexeEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  const bool creation = l->OperationEnCours() == OperationCreation;
  const uint32_t eleve = EleveEdite(this, l, ARow);
  TypeEleve e;
  if (!LireEleve(eleve, e)) {
    Continuer = false;
    return;
  }
  if (!creation) {
    e.Sexe = e.Sexe == 1 ? 0 : 1;
    if (ModifierEleve(eleve, e)) EleveCourant.Sexe = e.Sexe;
    Continuer = false;
    RafraichirListeEleves();
    return;
  }
  QString texte = QStringLiteral("M");
  const bool valide = SaisirChampCellule(l, 0, ACol, ARow, 1, true, true, texte);
  Continuer = (EtatSaisie & SaisieAnnulee) == 0;
  if (!valide) {
    Pas = (EtatSaisie & SaisieErreur) != 0 ? 0 : 1;
  } else {
    texte = texte.trimmed();
    if (texte != QStringLiteral("M") && texte != QStringLiteral("F")) {
      Refuser(texte + Traduire("EcnEleveNonValide", " n'est pas valide"));
      Pas = 0;
      return;
    }
    // Stored as 1 for F and 0 for M, the same values as the switch above.
    e.Sexe = texte == QStringLiteral("F") ? 1 : 0;
    ModifierEleve(eleve, e);
    RafraichirListeEleves();
    // The creation is complete: the refill shows the student in his place, then EleveCourant is
    // emptied so that the next creation starts blank.
    ViderEleve(EleveCourant);
  }
  if (!Continuer) RafraichirListeEleves();
}

// ---- Operations of the list ----

void RafraichirListeEleves() {
  // Harmless to call from anywhere: without the form, or with the form inactive, nothing is
  // refilled.
  if (FicheListeEleves == nullptr || !FicheListeEleves->Active()) return;
  FicheListeEleves->Rafraichir();
}

void NoterSelectionEleves() {
  if (FicheListeEleves != nullptr) FicheListeEleves->SurSelection();
}

void SupprimerElevesSelectionnes() {
  if (FicheListeEleves == nullptr) return;
  TypeTableauIndices& s = DescripteursListesRessources[5].Selection;
  // False means that nothing has to be redone; otherwise s holds what is to stay selected.
  if (!SupprimerSelectionEleves(s)) return;
  // A copy is needed because SurSelection empties s and fills it again from the grid's rows, while
  // the grid's own selection is being cleared and restored here.
  TypeTableauIndices gardes;
  CopierEnsemble(s, gardes);
  FicheListeEleves->Liste->ViderSelection();
  FicheListeEleves->RestaurerSelection(gardes);
  RafraichirListeEleves();
}

void SelectionnerTousEleves() {
  if (FicheListeEleves == nullptr) return;
  TVekSortedStringList* l = FicheListeEleves->Liste;
  l->ViderSelection();
  // Grid rows count from 1, with one for each entry of Lignes.
  for (std::size_t i = 1; i <= FicheListeEleves->Lignes.size(); ++i) l->SelectionnerLigne(static_cast<uint32_t>(i));
  RafraichirListeEleves();
}

// Takes record numbers, so it works without the form too; the grid's marked rows are cleared, as
// they would still show the former choice.
void RemplacerSelectionEleves(const TypeTableauIndices& Ensemble) {
  CopierEnsemble(Ensemble, DescripteursListesRessources[5].Selection);
  if (FicheListeEleves != nullptr) FicheListeEleves->Liste->ViderSelection();
}

// The stored set and the grid's marked rows are two separate records of the selection and are
// emptied together.
void ViderSelectionEleves() {
  ViderEnsemble(DescripteursListesRessources[5].Selection);
  if (FicheListeEleves != nullptr) FicheListeEleves->Liste->ViderSelection();
}

namespace {

// Makes current the n-th student, counted from 1, of whichever source applies first: the selection
// list on screen, the student display, the rows selected in the grid, then the stored set.
bool PositionnerEleveLigneListee(int32_t n) {
  if (TableEleves == nullptr || n < 1) return false;
  if (ListeElevesSelectionAffichee) return PositionnerEleveSelection(n);
  if (FicheAffichageEleve != nullptr && FicheAffichageEleve->Affichee) return PositionnerEleveAffichage(n);
  if (FicheListeEleves != nullptr && TableTriEleves != nullptr) {
    TVekSortedStringList* l = FicheListeEleves->Liste;
    if (static_cast<uint32_t>(n) > l->NombreLignesSelectionnees()) return false;
    // Selected rows counted in increasing row order.
    std::vector<uint32_t> lignes;
    for (uint32_t i = 1; i <= l->NombreLignesSelectionnees(); ++i) lignes.push_back(l->LigneSelectionnee(i));
    // The grid may give its rows in another order than the screen's: with rows 8, 2 and 5
    // selected, n = 1 must be row 2.
    std::sort(lignes.begin(), lignes.end());
    return Aller(TableEleves, FicheListeEleves->EnregistrementLigne(static_cast<int32_t>(lignes[static_cast<std::size_t>(n - 1)])));
  }
  // With no filled grid there is no row order to follow, so the students are counted by record
  // number.
  const std::vector<uint32_t> s = Trie(DescripteursListesRessources[5].Selection);
  return static_cast<std::size_t>(n) <= s.size() && Aller(TableEleves, s[static_cast<std::size_t>(n - 1)]);
}

}  // namespace

// A student the screens do not show the user is never the one a record shows.
bool PositionnerEleveLigne(int32_t n) {
  // The order of the tests matters: EleveVu is asked about the record that the positioning has
  // just made current.
  return PositionnerEleveLigneListee(n) && (!DonneesAutresProfesseursMasquees() || EleveVu(NumeroEnregistrement(TableEleves)));
}

// Must run once the form exists, as without it nothing is registered and the two commands are not
// attached.
void InstallerListeEleves() {
  if (FicheListeEleves == nullptr) return;
  FicheListeEleves->Inscrire();
  FicheListeEleves->ZoneListe->AjouterCommande(QStringLiteral("CmdToutSelectionner"), SelectionnerTousEleves);
  FicheListeEleves->ZoneListe->AjouterCommande(QStringLiteral("CmdSupprimerSelection"), SupprimerElevesSelectionnes);
}
