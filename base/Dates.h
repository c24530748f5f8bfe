// Dates are day counts from 30 December 1899, the fraction being the time of day.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

using TypeDate = double;

TypeDate DateVersJours(const QDate& Date);
QDate JoursVersDate(TypeDate Jours);  // an invalid QDate for a value out of range

// The text read as a date in the given short date format (the user's locale when empty);
// -1 when it is not a valid date. Day, month and year may have one or two digits, the year four.
TypeDate ChaineEnDate(std::string_view Texte, const QString& Format = QString());

bool EstBissextile(uint16_t Annee);

// "Now" as a day count with the time of day; one clock for the whole program, so tests can fix it.
TypeDate Maintenant();
// A test's fixed clock; nullptr gives the system clock back.
void FixerHorloge(TypeDate (*Horloge)());
// Whether "now" comes from the system clock (no test clock fixed).
bool HorlogeDuSysteme();
