// The guardians' page without widgets: the student's guardian record read and changed field by
// field, the record created and linked by the first change that stores something.
#pragma once

#include "KalResponsable.h"
#include "KalTelephoneEleve.h"

#include <QString>

#include <cstdint>

// The student's guardian record; all zeros (and false) when he has none.
bool ResponsableEleve(uint32_t Eleve, TypeResponsable& Responsable);

enum ChampTexteResponsable : uint8_t { RespNom, RespPrenoms, RespAdresse1, RespAdresse2, RespCodePostal, RespVille };
// The longest text of each field.
uint16_t LongueurChampResponsable(ChampTexteResponsable Champ);
// A guardian's text (Partie 0 or 1), cut to its field; creates and links the record when needed.
bool ModifierTexteResponsable(uint32_t Eleve, uint8_t Partie, ChampTexteResponsable Champ, const QString& Texte);

// A count typed in its 21-character field: a whole number from 0 to 2,147,483,647, blanks
// around it dropped; false otherwise.
bool LireNombreResponsable(const QString& Texte, int32_t& Nombre);
// Count 0 children in care, 1 in secondary school, 2 in this establishment. False, nothing
// stored, when the text is not such a number.
bool ModifierNombreResponsable(uint32_t Eleve, uint8_t Compte, const QString& Texte);

enum ReferenceResponsable : uint8_t { RespCivilite, RespSituation, RespCategorie };
// A civility, situation or category record for a guardian. From a combo (Creer false) nothing is
// stored while the student has no guardian record; from a dialog (Creer true) it is created.
bool ModifierReferenceResponsable(uint32_t Eleve, uint8_t Partie, ReferenceResponsable Genre, uint32_t Valeur, bool Creer);
bool ModifierDestinataireResponsable(uint32_t Eleve, uint8_t Partie, bool Destinataire);

// The three persons to contact, ranks 1 to 3: person, personal phone, work phone.
enum ChampTelephoneEleve : uint8_t { TelIdentite, TelPersonnel, TelProfessionnel };
uint16_t LongueurChampTelephone(ChampTelephoneEleve Champ);
// The student's contact of that rank; all empty and false when he has none.
bool TelephoneEleveRang(uint32_t Eleve, uint32_t Rang, TypeTelephoneEleve& Telephone);
// One field of the contact of that rank, cut to its length: the entry updated, or made with the
// other two fields empty. False for a rank other than 1 to 3 or an unknown student.
bool ModifierTelephoneEleveRang(uint32_t Eleve, uint32_t Rang, ChampTelephoneEleve Champ, const QString& Texte);
