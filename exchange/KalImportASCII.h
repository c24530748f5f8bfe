// Text import of students and of student x group links: the reading of a delimited file,
// line by line, and the application of each line to the open base. No widgets: the dialog
// TFicheImport drives it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Import kinds of the dialog: students, student x group links.
enum : uint8_t { ImportEleves = 5, ImportLiensGroupes = 4 };

// A field keeps at most this many characters; the rest of it is passed over.
constexpr int LongueurChampImport = 255;
constexpr int NombreChampsEleve = 43;
using LigneEleve = std::array<QString, NombreChampsEleve>;

// The file's text: UTF-8 when it starts with the UTF-8 mark or is valid UTF-8 throughout,
// else Windows-1252.
QString DecoderTexteImport(const QByteArray& Octets);

// The largest file taken for an import: a school's list is well under a megabyte, and the
// file is read whole while the base is open.
constexpr int64_t TailleMaximaleImport = int64_t{16} << 20;

// The decoded text of the file to import. False, with the message to show, for a file that
// cannot be read, one far larger than any school's list (its size given) or one holding NUL
// bytes (not a text file).
bool LireFichierImport(const QString& Chemin, QString& Texte, QString& Erreur);

// Reads a decoded text line by line: CR, LF and CR LF each end a line; the separator, a line
// end or the end of the text ends a field; each field is trimmed of blanks and tabs, then of
// one pair of enclosing double quotes, and a tab left inside it is a blank.
class TLecteurImport {
 public:
  TLecteurImport(const QString& Texte, QChar Separateur) : Texte(Texte), Separateur(Separateur) {}
  bool Fin() const { return Position >= Texte.size(); }
  // The fields of the next line; with Maximum >= 0 only the first Maximum are kept.
  QStringList LireLigne(int Maximum = -1);

 private:
  QString Texte;
  QChar Separateur;
  qsizetype Position = 0;
};

// The lines of the text, minus the title line when it is skipped.
int32_t CompterLignesImport(const QString& Texte, bool SauterTitre);

// The student fields chosen for the import (catalogue kind 10, shown), in rank order, as
// indexes into the student column names.
std::vector<int> ChampsImportChoisis();

// Applies one student line (slots indexed like the student column names, composed texts);
// true when applied. It updates the one student of the base with that name, first name and
// birth date (the case of their letters aside; an empty first name or date names an empty
// one), else adds one. Not applied, with the reason in Raison: a blank line, an empty name, a
// birth date or entry date that cannot be one, several such students, none but one that only
// a first name or date missing on one side keeps apart, a student with grades the line would
// move to another class, a class that cannot be found or created, a student that cannot be
// added or saved.
bool ImporterLigneEleve(const LigneEleve& Champs, QString* Raison = nullptr);
// Applies one links line: name, first name, birth date, then group names (composed texts);
// true when the one student of the base with that name, first name and birth date (found as
// in the students mode; never added) was put in every group named. A blank line, an empty name
// or first name, a date that cannot be a birth date, no such student or more than one, or a
// group that cannot be found or created leaves the line undone, with the reason in Raison.
bool ImporterLigneLiens(const QStringList& Champs, QString* Raison = nullptr);

// The characters of the text that the base cannot hold, each refused with its line (from 1, the
// title line counted) and its field, at most Maximum; empty when every field can be stored.
QStringList CaracteresRefusesImport(const QString& Texte, uint8_t Genre, QChar Separateur, bool SauterTitre,
                                    int Maximum = 10);

// The whole import of a decoded text, composed first; Progression gets the percent after each
// line. A text with a character the base cannot hold imports nothing (see
// CaracteresRefusesImport). The number of lines applied; each line not applied for a reason
// goes to NonFaites as "Ligne n : reason" (n from 1, the title line counted).
// A name is matched whole when it fits its field; a longer one is stored and found cut to the
// field, and told in Coupes ("Ligne n : ..." of the first line that used it), unless another name
// of the file falls on the same cut: the lines of all those names are then refused, each naming
// the others, before any line is applied. A student is named by his name and first name alike.
int32_t ImporterTexte(const QString& Texte, uint8_t Genre, QChar Separateur, bool SauterTitre,
                      const std::function<void(int)>& Progression = {}, QStringList* NonFaites = nullptr,
                      QStringList* Coupes = nullptr);

// The end message of an import of that kind.
QString MessageFinImport(uint8_t Genre, int32_t Nombre);
// The lines not applied, told after the end message; empty when there are none.
QString MessageLignesNonFaites(const QStringList& NonFaites);
// The names cut to their field, every one, told after the lines not applied; empty when none.
QString MessageNomsCoupes(const QStringList& Coupes);
