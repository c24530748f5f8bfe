// What the record callbacks of the GEP files share: a field's text, the buffers cleared, and
// the base records found by the names and codes that the export uses.
#pragma once

#include "DBase.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

std::string TexteGEP(const TypeFichierDBase& Fichier, std::string_view Nom);

template <class T>
void Effacer(T* Tampon) {
  std::memset(static_cast<void*>(Tampon), 0, sizeof(T));
}

// The record number of the class (group) named exactly Nom, 0 when none.
uint32_t ClasseNommee(std::string_view Nom);
uint32_t GroupeNomme(std::string_view Nom);
// The record number of the teacher with exactly that name and first name, 0 when none; the
// teacher table keeps its position.
uint32_t ProfesseurNomme(std::string_view Nom, std::string_view Prenom);
// The teacher of a NUMIND through the working table, 0 when none.
uint32_t ProfesseurGEP(std::string_view NUMIND);
// The first MEF, in label order, with the two codes; 0 when none.
uint32_t MEFDeCodes(std::string_view Code1, std::string_view Code2);
