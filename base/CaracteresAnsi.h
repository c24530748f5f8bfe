// The characters a record string can hold: the Windows-1252 ones, a text taken in its composed
// form (a letter and its combining accent as one character). QStringVersAnsi turns any other
// into "?", so the entry fields and the imports refuse them first, with these.
#pragma once

#include <QString>

// The first character of the composed text that has no Windows-1252 form; empty when none.
QString CaractereHorsAnsi(const QString& Texte);
// The refusal of such a character typed or read in a field (its name, when given).
QString MessageCaractereHorsAnsi(const QString& Caractere, const QString& Champ);

// A typed name as the imports take a field: without the blanks and tabs around it.
QString NomSaisi(const QString& Texte);
// The refusal of a name left empty (or of blanks only) in a field (its name, when given).
QString MessageNomVide(const QString& Champ);
