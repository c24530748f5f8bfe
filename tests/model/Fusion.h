// Reads records of a teacher copy's section into the open base, as the merge does.
#pragma once

#include "KalCorrespondances.h"
#include "KalFichier.h"
#include "KalTables.h"

#include <cstring>
#include <vector>

// Turns the records into a byte stream and has the section's own reader load it with
// ModeCopieProfesseur on, then puts the former mode back; Traduit afterwards gives the identifier
// that an old one has become.
template <class T>
void LireEnFusion(int32_t Section, const std::vector<T>& Enregistrements) {
  std::vector<uint8_t> octets(sizeof(T) * Enregistrements.size());
  if (!Enregistrements.empty()) std::memcpy(octets.data(), Enregistrements.data(), octets.size());
  TFluxLecture flux(octets.data(), octets.size());
  const bool mode = ModeCopieProfesseur;
  ModeCopieProfesseur = true;
  DescriptionSection(Section).Lire(flux, static_cast<int32_t>(Enregistrements.size()), ContexteLecture{VersionCourante, true, ModeConversion});
  ModeCopieProfesseur = mode;
}

// Gives 0xFFFFFFFF when there is no translation, so a test can tell that from an identifier left
// unchanged.
inline uint32_t Traduit(int32_t Section, uint32_t Ancien) {
  uint32_t id = Ancien;
  return TraduireIdentifiant(id, Section) ? id : 0xFFFFFFFFu;
}
