// The identity page's reference tables without widgets: the items of its combo boxes and
// the record each item stands for, and the creations, renamings and deletions its
// select-or-edit dialogs make.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The combo boxes of the identity page and of the guardians' page.
enum GenreComboIdent : uint8_t {
  ComboEtablissements,  // empty item, then type, name, town order
  ComboLieux,           // empty item, then name order
  ComboNationalites,    // empty item, then nationality order
  ComboMEF,             // empty item, then code order; record 0 shows no item
  ComboClasses,         // name order without the reserved class, no empty item
  ComboCivilites,       // label order, the empty civility first; record 0 shows no item
  ComboSituations,      // empty item, then code-then-label order
  ComboEnumerations,    // empty item, then the kind's values in label order
};

struct ComboIdent {
  GenreComboIdent Genre;
  uint8_t GenreEnumeration = 0;
};

// Every item's text, item 0 first; each table's position is kept.
QStringList ElementsComboIdent(ComboIdent Combo);
// The item showing the record; -1 for no item.
int32_t ItemComboIdent(ComboIdent Combo, uint32_t Enregistrement);
// The record an item stands for; 0 for the empty item, no item or an item past the end.
uint32_t EnregistrementItemComboIdent(ComboIdent Combo, int32_t Item);

// The tables of the select-or-edit dialogs.
enum GenreTableIdent : uint8_t {
  TableIdentEtablissements,
  TableIdentLieux,
  TableIdentNationalites,
  TableIdentRegimes,
  TableIdentStatuts,
  TableIdentMEF,
  TableIdentClasses,
};

// The records of a dialog in its row order: row 1 the first. The row made current; false past the end.
bool AllerLigneIdent(GenreTableIdent Table, int32_t Ligne);
int32_t NombreLignesIdent(GenreTableIdent Table);
// The row of a record, 0 when it is not listed.
int32_t LigneIdent(GenreTableIdent Table, uint32_t Enregistrement);
// The current record's text in a dialog column (from 1).
QString TexteCelluleIdent(GenreTableIdent Table, int32_t Colonne);
// The current record's label as the combos show it.
QString LibelleIdent(GenreTableIdent Table);

// A new record with the texts of its columns (an establishment: type, name, town); the new record
// current. False (nothing inserted) when a unique key is taken.
bool CreerEnregistrementIdent(GenreTableIdent Table, const QStringList& Textes);
// The current record's column replaced by the text (cut to the field); false, record unchanged,
// when the table refuses it.
bool RenommerEnregistrementIdent(GenreTableIdent Table, int32_t Colonne, const QString& Texte);
// Deletes the current record; a record some student uses only after Oui to the two-line
// question. The students' references are cleared. False when nothing was deleted.
bool SupprimerEnregistrementIdent(GenreTableIdent Table);
// The question asked before deleting a used record.
QString QuestionSuppressionIdent(GenreTableIdent Table);

// A civility or a category (kind 0) or a value of another kind, made from its label; false
// when the label is taken (case ignored; per kind for the enumerations).
bool CreerCiviliteNommee(const QString& Libelle);
bool CreerEnumerationNommee(uint8_t Genre, const QString& Libelle);
// The current value renamed; false when another value of its kind holds the label.
bool RenommerEnumerationCourante(const QString& Libelle);
bool CreerSituationNommee(const QString& Code, const QString& Libelle);
// The civility in row Ligne of its dialog (the empty one left out) made current.
bool AllerLigneCivilite(int32_t Ligne);
// Deletes the current civility unless it is protected (records 1 to 5, used); silent.
bool SupprimerCiviliteChoisie();

// The student's option of that rank (Annee 1 the current year, 0 the previous one) becomes the
// subject; the reserved subject (record 1) removes it, a rank without option staying as it is.
// A held rank of the current year is replaced; of the previous year, the subject is inserted
// there and the options from that rank on move down (the one pushed past rank 6 is dropped).
// A subject the student already holds at another rank changes nothing. The base is marked
// modified.
void ModifierOptionEleveRang(uint32_t Eleve, uint32_t Rang, uint32_t Matiere, uint8_t Annee = 1);
// False, with a message naming the rank, when the student already holds the subject at
// another rank of that year (an option is held once); true otherwise, "none" included.
bool OptionEleveLibre(uint32_t Eleve, uint32_t Rang, uint32_t Matiere, uint8_t Annee = 1);
// The subject of the student's option at that rank, 0 when none.
uint32_t MatiereOptionEleve(uint32_t Eleve, uint32_t Rang, uint8_t Annee = 1);
