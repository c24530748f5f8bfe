/*
 * Translates between reference-table records and what the identity page shows: combo items
 * numbered from 0 and dialog rows numbered from 1. Both rest on a record's position in a chosen
 * index, shifted for empty items, reserved records or the start of an enumeration kind. Ordre and
 * OrdreDialogue choose the index, and listing, counting and both directions of translation must
 * agree on it. Lookups restore the table's position, whereas AllerLigneIdent and
 * AllerLigneCivilite leave it on the row, because the text, renaming and deletion functions act on
 * the current record. The last functions handle a student's options, found by year, student and
 * rank.
 */
#include "KalAffInfosEleveIdent.h"

#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalEntite.h"
#include "KalEntiteSelection.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalPays.h"
#include "KalRelationMatiereEleve.h"
#include "KalSituation.h"
#include "KalTables.h"

#include "Interaction.h"
#include "TableInd.h"
#include "Traduc.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A table listed by one of its indexes: its handle, the index and its saved positions.
struct TableOrdonnee {
  // Null when the table does not exist; callers test it before they navigate.
  void* Table;
  uint32_t Index;
  void (*Empiler)();
  void (*Depiler)();
};

TableOrdonnee Ordre(GenreComboIdent g) {
  // The table pointers are read anew at each call, so the result should not be kept beyond a
  // change of tables. Enumerations leave the switch and take the final return.
  switch (g) {
    case ComboEtablissements:
      return {TableEtablissements, 3, EmpilerPositionEtablissements, DepilerPositionEtablissements};
    case ComboLieux:
      return {TableLieux, 2, EmpilerPositionLieux, DepilerPositionLieux};
    case ComboNationalites:
      return {TablePays, 4, EmpilerPositionPays, DepilerPositionPays};
    case ComboMEF:
      return {TableMEF, 2, EmpilerPositionMEF, DepilerPositionMEF};
    case ComboClasses:
      return {TableClasses, 2, EmpilerPositionClasses, DepilerPositionClasses};
    case ComboCivilites:
      return {TableCivilites, 2, EmpilerPositionCivilites, DepilerPositionCivilites};
    case ComboSituations:
      return {TableSituations, 2, EmpilerPositionSituations, DepilerPositionSituations};
    case ComboEnumerations:
      break;
  }
  return {TableEnumerations, 2, EmpilerPositionEnumerations, DepilerPositionEnumerations};
}

// The text of the current record as its combo lists it.
QString TexteCombo(ComboIdent c) {
  // Reads the current record of the combo's table, so the caller must have positioned it first.
  QString t;
  switch (c.Genre) {
    case ComboEtablissements:
      LibelleEtablissement(t);
      return t;
    case ComboLieux:
      LibelleLieu(t);
      return t;
    case ComboNationalites:
      return TablePays->Nationalite.EnQString();
    case ComboMEF:
      return TableMEF->LibelleLong.EnQString();
    case ComboClasses:
      return TableClasses->Nom.EnQString();
    case ComboCivilites:
      return TableCivilites->Libelle.EnQString();
    case ComboSituations:
      return TableSituations->Libelle.EnQString();
    case ComboEnumerations:
      return TableEnumerations->Libelle.EnQString();
  }
  return t;
}

bool AvecItemVide(GenreComboIdent g) { return g != ComboClasses && g != ComboCivilites; }

// Position in the combo's order of its item 0 (before it for an empty item).
int32_t PositionItemZero(ComboIdent c) {
  // An item is a position minus this value. A class at position 5 is item 3, since position 1 is
  // the reserved class and position 2 is item 0. A place at position 5 is item 5, because the
  // empty item takes 0.
  switch (c.Genre) {
    case ComboClasses:
      return 2;
    case ComboCivilites:
      return 1;
    case ComboEnumerations: {
      // The kinds share one index, so the offset depends on where this kind starts. If its first
      // value is at position 8, the offset is 7 and the value at position 10 is item 3. With no
      // first position the offset stays 0 instead of becoming -1.
      const uint32_t p = PositionPremiereEnumeration(c.GenreEnumeration);
      return p == 0 ? 0 : static_cast<int32_t>(p) - 1;
    }
    default:
      return 0;
  }
}

int32_t NombreItems(ComboIdent c) {
  const TableOrdonnee t = Ordre(c.Genre);
  if (t.Table == nullptr) return 0;
  // One more than the values of the kind, for the empty item: four values make items 0 to 4.
  if (c.Genre == ComboEnumerations) return static_cast<int32_t>(NombreEnumerationsDuGenre(c.GenreEnumeration)) + 1;
  const auto n = static_cast<int32_t>(NombreEnregistrements(t.Table));
  // The reserved class is not counted, and the lower bound keeps an empty table from giving -1.
  if (c.Genre == ComboClasses) return std::max(0, n - 1);
  return AvecItemVide(c.Genre) ? n + 1 : n;
}

}  // namespace

QStringList ElementsComboIdent(ComboIdent c) {
  QStringList l;
  const TableOrdonnee t = Ordre(c.Genre);
  // Added before the table is tested, so a combo that has an empty item shows it even without a
  // table.
  if (AvecItemVide(c.Genre)) l << QString();
  if (t.Table == nullptr) return l;
  GardePosition garde(t.Empiler, t.Depiler);
  if (c.Genre == ComboEnumerations) {
    const uint32_t n = NombreEnumerationsDuGenre(c.GenreEnumeration);
    // The index holds the other kinds too, so the values are fetched by their rank within the kind
    // instead of walking the whole table.
    for (uint32_t k = 1; k <= n; ++k) {
      AllerEnumeration(c.GenreEnumeration, k);
      if (StatutTable > 0) l << TexteCombo(c);
    }
    return l;
  }
  for (PremierEnregistrement(t.Table, t.Index); StatutTable > 0; EnregistrementSuivant(t.Table, t.Index)) {
    // Only record 1 with an empty name is skipped. The item numbers count on it being first in
    // name order, since they start at position 2.
    if (c.Genre == ComboClasses && TableClasses->Nom.Longueur == 0 && NumeroEnregistrement(TableClasses) == 1) continue;
    l << TexteCombo(c);
  }
  return l;
}

int32_t ItemComboIdent(ComboIdent c, uint32_t Enregistrement) {
  const TableOrdonnee t = Ordre(c.Genre);
  // Record 0 selects the empty item where there is one, except for the MEF combo, which then shows
  // no selection, as do classes and civilities.
  if (Enregistrement == 0) return AvecItemVide(c.Genre) && c.Genre != ComboMEF ? 0 : -1;
  if (t.Table == nullptr) return -1;
  GardePosition garde(t.Empiler, t.Depiler);
  AllerAEnregistrement(t.Table, Enregistrement);
  // A record number that no longer exists falls back to item 0, or to no item for the two combos
  // without an empty one. Unlike record 0, it gives the MEF combo its empty item.
  if (StatutTable != StatutTrouve) return c.Genre == ComboClasses || c.Genre == ComboCivilites ? -1 : 0;
  if (c.Genre == ComboEnumerations && TableEnumerations->Genre != c.GenreEnumeration) return 0;
  const auto position = static_cast<int32_t>(PositionDansIndex(t.Table, t.Index));
  const int32_t item = position - PositionItemZero(c);
  // The range test turns records outside the list into -1. The reserved class at position 1 would
  // give 1 - 2 = -1.
  return item >= 0 && item < NombreItems(c) ? item : -1;
}

uint32_t EnregistrementItemComboIdent(ComboIdent c, int32_t Item) {
  const TableOrdonnee t = Ordre(c.Genre);
  if (t.Table == nullptr || Item < 0 || Item >= NombreItems(c)) return 0;
  // The empty item stands for no record. Without this test, item 0 would lead to position 0, or to
  // rank 0 of an enumeration kind.
  if (Item == 0 && AvecItemVide(c.Genre)) return 0;
  GardePosition garde(t.Empiler, t.Depiler);
  // Exact inverse of ItemComboIdent: class item 3 goes to position 3 + 2 = 5. An enumeration item
  // is already the rank within its kind, as item 0 is the empty one.
  if (c.Genre == ComboEnumerations)
    AllerEnumeration(c.GenreEnumeration, static_cast<uint32_t>(Item));
  else
    AllerAPosition(t.Table, t.Index, static_cast<uint32_t>(Item + PositionItemZero(c)));
  return StatutTable > 0 ? NumeroEnregistrement(t.Table) : 0;
}

// ---- The select-or-edit dialogs ----

namespace {

// Anything other than the regimes gives 3, so the result has a meaning only for the two tables
// EstEnumeration accepts.
uint8_t GenreEnumerationIdent(GenreTableIdent t) { return t == TableIdentRegimes ? 2 : 3; }

bool EstEnumeration(GenreTableIdent t) { return t == TableIdentRegimes || t == TableIdentStatuts; }

// The table and the index of the dialog's row order (the enumerations go by kind).
TableOrdonnee OrdreDialogue(GenreTableIdent t) {
  switch (t) {
    case TableIdentEtablissements:
      return Ordre(ComboEtablissements);
    case TableIdentLieux:
      return Ordre(ComboLieux);
    case TableIdentNationalites:
      // Index 2 here against index 4 in the combo: a nationality's dialog row and its combo item
      // cannot be derived from each other and have to go through the record number.
      return {TablePays, 2, EmpilerPositionPays, DepilerPositionPays};
    case TableIdentMEF:
      return Ordre(ComboMEF);
    case TableIdentClasses:
      return Ordre(ComboClasses);
    default:
      return Ordre(ComboEnumerations);
  }
}

}  // namespace

int32_t NombreLignesIdent(GenreTableIdent t) {
  if (EstEnumeration(t)) return static_cast<int32_t>(NombreEnumerationsDuGenre(GenreEnumerationIdent(t)));
  const TableOrdonnee o = OrdreDialogue(t);
  if (o.Table == nullptr) return 0;
  const auto n = static_cast<int32_t>(NombreEnregistrements(o.Table));
  // The reserved class has no row, so ten class records make nine rows.
  return t == TableIdentClasses ? std::max(0, n - 1) : n;
}

bool AllerLigneIdent(GenreTableIdent t, int32_t Ligne) {
  // No guard here on purpose: the row stays current for TexteCelluleIdent, LibelleIdent and the
  // functions that rename or delete. When the row is out of range, the table has not moved.
  const TableOrdonnee o = OrdreDialogue(t);
  if (o.Table == nullptr || Ligne < 1 || Ligne > NombreLignesIdent(t)) return false;
  if (EstEnumeration(t))
    AllerEnumeration(GenreEnumerationIdent(t), static_cast<uint32_t>(Ligne));
  else
    AllerAPosition(o.Table, o.Index, static_cast<uint32_t>(Ligne + (t == TableIdentClasses ? 1 : 0)));
  return StatutTable > 0;
}

int32_t LigneIdent(GenreTableIdent t, uint32_t Enregistrement) {
  const TableOrdonnee o = OrdreDialogue(t);
  if (o.Table == nullptr || Enregistrement == 0) return 0;
  GardePosition garde(o.Empiler, o.Depiler);
  AllerAEnregistrement(o.Table, Enregistrement);
  if (StatutTable != StatutTrouve) return 0;
  // Inverse of AllerLigneIdent: an enumeration value counts within its kind, and a class loses one
  // for the reserved record, so position 4 is row 3. The reserved class itself comes to 0, which
  // means not listed.
  int32_t ligne;
  if (EstEnumeration(t)) {
    if (TableEnumerations->Genre != GenreEnumerationIdent(t)) return 0;
    ligne = static_cast<int32_t>(RangEnumerationDansSonGenre());
  } else {
    ligne = static_cast<int32_t>(PositionDansIndex(o.Table, o.Index)) - (t == TableIdentClasses ? 1 : 0);
  }
  return ligne >= 1 && ligne <= NombreLignesIdent(t) ? ligne : 0;
}

QString TexteCelluleIdent(GenreTableIdent t, int32_t Colonne) {
  // The column matters only for establishments, where anything other than 1 or 2 gives the town.
  // The table must already be on the wanted record.
  switch (t) {
    case TableIdentEtablissements:
      return Colonne == 1   ? TableEtablissements->Sigle.EnQString()
             : Colonne == 2 ? TableEtablissements->Nom.EnQString()
                            : TableEtablissements->Lieu.EnQString();
    case TableIdentLieux:
      return TableLieux->Nom.EnQString();
    case TableIdentNationalites:
      return TablePays->Nationalite.EnQString();
    case TableIdentMEF:
      return TableMEF->LibelleLong.EnQString();
    case TableIdentClasses:
      return TableClasses->Nom.EnQString();
    default:
      return TableEnumerations->Libelle.EnQString();
  }
}

QString LibelleIdent(GenreTableIdent t) {
  QString texte;
  if (t == TableIdentEtablissements)
    LibelleEtablissement(texte);
  else if (t == TableIdentLieux)
    LibelleLieu(texte);
  else
    texte = TexteCelluleIdent(t, 1);
  return texte;
}

bool CreerEnregistrementIdent(GenreTableIdent t, const QStringList& Textes) {
  // A list shorter than the columns is accepted, the missing texts counting as empty.
  auto texte = [&Textes](qsizetype k) { return k < Textes.size() ? Textes[k] : QString(); };
  switch (t) {
    case TableIdentEtablissements: {
      if (TableEtablissements == nullptr) return false;
      TypeEtablissement r;
      ViderEtablissement(r);
      r.Sigle.Affecter(texte(0));
      r.Nom.Affecter(texte(1));
      r.Lieu.Affecter(texte(2));
      return AjouterEntite(TableEtablissements, r, AjouterEtablissement);
    }
    case TableIdentLieux: {
      if (TableLieux == nullptr) return false;
      TypeLieu r;
      ViderLieu(r);
      r.Nom.Affecter(texte(0));
      return AjouterEntite(TableLieux, r, AjouterLieu);
    }
    case TableIdentNationalites: {
      if (TablePays == nullptr) return false;
      TypePays r;
      // The record is a local variable with undefined contents, so it is zeroed before the two
      // texts are set.
      std::memset(static_cast<void*>(&r), 0, sizeof r);
      r.Nationalite.Affecter(texte(0));
      // The country takes the nationality as its name: its names are unique too.
      r.Nom.Affecter(texte(0));
      return AjouterEntite(TablePays, r, AjouterPays);
    }
    case TableIdentMEF: {
      if (TableMEF == nullptr) return false;
      TypeMEF r;
      ViderMEF(r);
      r.LibelleLong.Affecter(texte(0));
      return AjouterEntite(TableMEF, r, AjouterMEF);
    }
    case TableIdentClasses: {
      if (TableClasses == nullptr) return false;
      TypeClasse r;
      ViderClasse(r);
      r.Nom.Affecter(texte(0));
      // Classes have their own insertion function and do not go through AjouterEntite like the
      // other tables.
      return AjouterClasse(r);
    }
    default:
      return CreerEnumerationNommee(GenreEnumerationIdent(t), texte(0));
  }
}

bool RenommerEnregistrementIdent(GenreTableIdent t, int32_t Colonne, const QString& Texte_) {
  // Acts on the current record, so the dialog must first go to the row. As in TexteCelluleIdent,
  // the column counts only for establishments.
  switch (t) {
    case TableIdentEtablissements:
      return ChangerEntiteCourante(TableEtablissements, [&](TypeEtablissement& r) {
        (Colonne == 1 ? r.Sigle.Affecter(Texte_) : Colonne == 2 ? r.Nom.Affecter(Texte_) : r.Lieu.Affecter(Texte_));
      });
    case TableIdentLieux:
      return ChangerEntiteCourante(TableLieux, [&](TypeLieu& r) { r.Nom.Affecter(Texte_); });
    case TableIdentNationalites:
      return ChangerEntiteCourante(TablePays, [&](TypePays& r) { r.Nationalite.Affecter(Texte_); });
    case TableIdentMEF:
      return ChangerEntiteCourante(TableMEF, [&](TypeMEF& r) { r.LibelleLong.Affecter(Texte_); });
    case TableIdentClasses:
      return TableClasses != nullptr && ChangerNomClasse(NumeroEnregistrement(TableClasses), Texte_);
    default:
      return RenommerEnumerationCourante(Texte_);
  }
}

QString QuestionSuppressionIdent(GenreTableIdent t) {
  struct Textes {
    const char* CleUtilise;
    const char* Utilise;
    const char* CleQuestion;
    const char* Question;
  };
  // Indexed by the value of GenreTableIdent, so the entries must follow the order of that
  // enumeration. TableIdentClasses would be index 6, past the six entries, and is answered before
  // the lookup.
  static const std::array<Textes, 6> textes = {{
      {"KalAffInfosEleveEtablissementUtilise", "Cet établissement est utilisé dans la fiche d'un élève.",
       "KalAffInfosEleveSupprimerEtablissement", "Souhaitez-vous vraiment supprimer cet établissement ?"},
      {"KalAffInfosEleveLieuUtilise", "Ce lieu est utilisé dans la fiche d'un élève.", "KalAffInfosEleveSupprimerLieu",
       "Souhaitez-vous vraiment supprimer ce lieu ?"},
      {"KalAffInfosEleveNationaliteUtilisee", "Cette nationalité est utilisée dans la fiche d'un élève.",
       "KalAffInfosEleveSupprimerNationalite", "Souhaitez-vous vraiment supprimer cette nationalité ?"},
      {"KalAffInfosEleveRegimeUtilise", "Ce régime est utilisé dans la fiche d'un élève.",
       "KalAffInfosEleveSupprimerRegime", "Souhaitez-vous vraiment supprimer ce régime ?"},
      {"KalAffInfosEleveStatutUtilise", "Ce statut est utilisé dans la fiche d'un élève.",
       "KalAffInfosEleveSupprimerStatut", "Souhaitez-vous vraiment supprimer ce statut ?"},
      {"KalAffInfosEleveMEFUtilise", "Cette formation est utilisée dans la fiche d'un élève.",
       "KalAffInfosEleveSupprimerMEF", "Souhaitez-vous vraiment supprimer cette formation ?"},
  }};
  if (t == TableIdentClasses) return {};
  const Textes& x = textes[static_cast<std::size_t>(t)];
  return Traduire(x.CleUtilise, x.Utilise) + u'\n' + Traduire(x.CleQuestion, x.Question);
}

bool SupprimerEnregistrementIdent(GenreTableIdent t) {
  const TableOrdonnee o = OrdreDialogue(t);
  // Classes are not deleted from here, and without a current record there is nothing to delete.
  if (t == TableIdentClasses || o.Table == nullptr || NumeroEnregistrement(o.Table) == 0) return false;
  bool utilise = false;
  switch (t) {
    case TableIdentEtablissements:
      utilise = EtablissementEstUtilise();
      break;
    case TableIdentLieux:
      utilise = LieuEstUtilise();
      break;
    case TableIdentNationalites:
      utilise = PaysEstUtilise();
      break;
    case TableIdentMEF:
      utilise = MEFEstUtilise();
      break;
    default:
      // The two enumeration dialogs share a table, so a current value of another kind is refused.
      if (TableEnumerations->Genre != GenreEnumerationIdent(t)) return false;
      utilise = EnumerationEstUtilisee();
      break;
  }
  if (utilise) {
    // The record number is noted because the table may be moved while the question is open. The
    // record is then found again before the deletion, which is given up if it has gone.
    const uint32_t courant = NumeroEnregistrement(o.Table);
    const int32_t r = AfficherMessage(true, QuestionSuppressionIdent(t), QString(), GenreConfirmation,
                                      Boutons({BoutonOui, BoutonNon}));
    if (r != mrYes) return false;
    AllerAEnregistrement(o.Table, courant);
    if (StatutTable != StatutTrouve) return false;
  }
  switch (t) {
    case TableIdentEtablissements:
      SupprimerEtablissement();
      break;
    case TableIdentLieux:
      SupprimerLieu();
      break;
    case TableIdentNationalites:
      SupprimerPays();
      break;
    case TableIdentMEF:
      SupprimerMEF();
      break;
    default:
      SupprimerEnumeration();
      break;
  }
  return true;
}

// An empty label is refused before the table is touched.
bool CreerCiviliteNommee(const QString& Libelle) { return !Libelle.isEmpty() && AjouterCivilite(Libelle); }

bool CreerEnumerationNommee(uint8_t Genre, const QString& Libelle) {
  // The kind is stored with the label, which decides the list the new value appears in: 2 for the
  // regimes, 3 for the statuses.
  if (TableEnumerations == nullptr || Libelle.isEmpty()) return false;
  TypeEnumeration r;
  ViderEnumeration(r);
  r.Libelle.Affecter(Libelle);
  r.Genre = Genre;
  return AjouterEntite(TableEnumerations, r, AjouterEnumeration);
}

bool RenommerEnumerationCourante(const QString& Libelle) {
  if (Libelle.isEmpty()) return false;
  return ChangerEntiteCourante(TableEnumerations, [&](TypeEnumeration& r) { r.Libelle.Affecter(Libelle); });
}

bool CreerSituationNommee(const QString& Code, const QString& Libelle) {
  // Both the code and the label are required.
  if (TableSituations == nullptr || Code.isEmpty() || Libelle.isEmpty()) return false;
  TypeSituation r;
  ViderSituation(r);
  r.Code.Affecter(Code);
  r.Libelle.Affecter(Libelle);
  return AjouterEntite(TableSituations, r, AjouterSituation);
}

bool AllerLigneCivilite(int32_t Ligne) {
  if (TableCivilites == nullptr || Ligne < 1) return false;
  // Row 1 is position 2, because the empty civility holds position 1. A row past the end is
  // reported by the status.
  AllerAPosition(TableCivilites, 2, static_cast<uint32_t>(Ligne + 1));
  return StatutTable > 0;
}

bool SupprimerCiviliteChoisie() {
  // The null test has to come first, as the other two conditions read the current record.
  if (TableCivilites == nullptr || NumeroEnregistrement(TableCivilites) == 0 || CiviliteEstUtilisee()) return false;
  SupprimerCivilite();
  return true;
}

uint32_t MatiereOptionEleve(uint32_t Eleve, uint32_t Rang, uint8_t Annee) {
  if (TableRelationsMatiereEleve == nullptr) return 0;
  GardePosition garde(EmpilerPositionRelationsMatiereEleve, DepilerPositionRelationsMatiereEleve);
  // The record buffer serves as the search key: it is cleared, then given the year, student and
  // rank that index 3 looks for. The guard puts back the former position on leaving, so the
  // relation found does not stay current.
  ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
  TableRelationsMatiereEleve->Annee = Annee;
  TableRelationsMatiereEleve->Eleve = Eleve;
  TableRelationsMatiereEleve->Rang = Rang;
  ChercherCle(TableRelationsMatiereEleve, 3);
  return StatutTable == StatutTrouve ? TableRelationsMatiereEleve->Matiere : 0;
}

bool OptionEleveLibre(uint32_t Eleve, uint32_t Rang, uint32_t Matiere, uint8_t Annee) {
  // No subject (0) and the reserved subject (1) can never clash with another option.
  if (Matiere <= 1) return true;
  // The rank being edited is skipped, so choosing its present subject again is accepted. The
  // search stops at the first clash and changes nothing itself.
  for (uint32_t r = 1; r <= 6; ++r)
    if (r != Rang && MatiereOptionEleve(Eleve, r, Annee) == Matiere) {
      AfficherMessage(true,
                      Traduire("KalAffInfosEleveIdentOptionDejaChoisie", "Cette matière est déjà l'option ") +
                          QString::number(r) + Traduire("KalAffInfosEleveIdentDeLEleve", " de l'élève."),
                      QString(), GenreAlerte, Boutons({BoutonOK}));
      return false;
    }
  return true;
}

void ModifierOptionEleveRang(uint32_t Eleve, uint32_t Rang, uint32_t Matiere, uint8_t Annee) {
  if (TableRelationsMatiereEleve == nullptr || Eleve == 0 || Rang == 0) return;
  const uint32_t actuelle = MatiereOptionEleve(Eleve, Rang, Annee);
  if (Matiere == 1) {
    // The deletion goes by subject, not by rank, hence the need for the subject read above.
    if (actuelle != 0) SupprimerRelationMatiereEleve(actuelle, Eleve, Annee);
  } else if (actuelle != 0 && Annee == 0) {
    // The previous year's options make room: the held rank and those after it move down.
    for (uint32_t r = 1; r <= 6; ++r)
      if (MatiereOptionEleve(Eleve, r, Annee) == Matiere) return;
    // Reached only if none of the six ranks already holds the subject, so the insertion cannot
    // give the student the same option twice.
    AjouterRelationMatiereEleve(Matiere, Eleve, Rang, Annee);
  } else if (actuelle != 0) {
    if (actuelle == Matiere) return;
    // MatiereOptionEleve restored the old position, so the relation must be searched for again:
    // ChangerEntiteCourante rewrites whichever record is current.
    GardePosition garde(EmpilerPositionRelationsMatiereEleve, DepilerPositionRelationsMatiereEleve);
    ViderRelationMatiereEleve(*TableRelationsMatiereEleve);
    TableRelationsMatiereEleve->Annee = Annee;
    TableRelationsMatiereEleve->Eleve = Eleve;
    TableRelationsMatiereEleve->Rang = Rang;
    ChercherCle(TableRelationsMatiereEleve, 3);
    if (StatutTable != StatutTrouve) return;
    // A subject held at another rank refuses the rewrite: nothing changes.
    if (!ChangerEntiteCourante(TableRelationsMatiereEleve, [Matiere](TypeRelationMatiereEleve& r) { r.Matiere = Matiere; }))
      return;
  } else if (Matiere != 0) {
    // The rank was free, so nothing is replaced; subject 0 on a free rank does nothing.
    AjouterRelationMatiereEleve(Matiere, Eleve, Rang, Annee);
  }
}
