/*
 * Reads and changes a student's guardian record and his phone contacts, one field at a time. A
 * guardian change goes through Changer, which reads the record into a copy with ResponsableEleve,
 * lets a lambda alter the copy and hands it to EnregistrerResponsable, which writes it over the
 * old record or adds and links a new one. Contacts are looked up by rank under the current student
 * and altered in the table's own record. These functions share the tables' current records and
 * StatutTable, so a move is followed by a status test and GardePosition objects put the positions
 * back.
 */
#include "KalAffInfosEleveResp.h"

#include "KalEleve.h"
#include "KalEntite.h"
#include "KalFichier.h"

#include "Stockage.h"
#include "TableInd.h"

#include <cstring>
#include <limits>

namespace {

// Gives 0 alike for a missing table, no student, an unreachable record or a student without
// guardian. It leaves TableEleves on the student, so callers take a student position guard first.
uint32_t ResponsableDe(uint32_t Eleve) {
  if (TableEleves == nullptr || Eleve == 0) return 0;
  AllerAEnregistrement(TableEleves, Eleve);
  return StatutTable > 0 ? TableEleves->Responsable : 0;
}

// Writes the record over the student's guardian record, or inserts it and links it to the student.
bool EnregistrerResponsable(uint32_t Eleve, TypeResponsable& r) {
  if (TableResponsables == nullptr || TableEleves == nullptr) return false;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeResponsables(EmpilerPositionResponsables, DepilerPositionResponsables);
  const uint32_t numero = ResponsableDe(Eleve);
  if (numero != 0) {
    AllerAEnregistrement(TableResponsables, numero);
    if (StatutTable <= 0) return false;
    // The stored identifier is put back in r, so overwriting the record cannot change it.
    r.Identifiant = TableResponsables->Identifiant;
    if (!ModifierEntiteCourante(TableResponsables, r)) return false;
    return true;
  }
  if (!AjouterResponsable(r)) return false;
  // The number is read right after the insertion, while the new record is current; the student can
  // only be linked once that number exists.
  const uint32_t nouveau = NumeroEnregistrement(TableResponsables);
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable <= 0) return false;
  ChangerEntiteCourante(TableEleves, [nouveau](TypeEleve& e) { e.Responsable = nouveau; });
  return true;
}

// Read, modify, write. When the student has no record, ResponsableEleve has zeroed r, so with
// Creer true the lambda starts from a blank record and the other fields are stored empty.
template <class F>
bool Changer(uint32_t Eleve, bool Creer, F&& Modification) {
  TypeResponsable r;
  if (!ResponsableEleve(Eleve, r) && !Creer) return false;
  Modification(r);
  return EnregistrerResponsable(Eleve, r);
}

}  // namespace

bool ResponsableEleve(uint32_t Eleve, TypeResponsable& Responsable) {
  std::memset(static_cast<void*>(&Responsable), 0, sizeof Responsable);
  if (TableResponsables == nullptr) return false;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  const uint32_t numero = ResponsableDe(Eleve);
  if (numero == 0) return false;
  GardePosition garde(EmpilerPositionResponsables, DepilerPositionResponsables);
  AllerAEnregistrement(TableResponsables, numero);
  if (StatutTable <= 0) return false;
  // The record is copied out while it is current; the guards move the tables back on return, after
  // which the table pointer no longer shows it.
  std::memcpy(static_cast<void*>(&Responsable), TableResponsables, sizeof Responsable);
  return true;
}

uint16_t LongueurChampResponsable(ChampTexteResponsable Champ) {
  switch (Champ) {
    case RespNom: return 20;
    case RespPrenoms:
    case RespAdresse1:
    case RespAdresse2: return 25;
    case RespCodePostal: return 5;
    case RespVille: return 30;
  }
  return 0;
}

bool ModifierTexteResponsable(uint32_t Eleve, uint8_t Partie, ChampTexteResponsable Champ, const QString& Texte) {
  // Parties is indexed directly with Partie, so only 0 and 1 may pass.
  if (Partie > 1) return false;
  return Changer(Eleve, true, [&](TypeResponsable& r) {
    TypePartieResponsable& p = r.Parties[Partie];
    switch (Champ) {
      case RespNom: p.Nom.Affecter(Texte); break;
      case RespPrenoms: p.Prenoms.Affecter(Texte); break;
      case RespAdresse1: p.Adresse1.Affecter(Texte); break;
      case RespAdresse2: p.Adresse2.Affecter(Texte); break;
      case RespCodePostal: p.CodePostal.Affecter(Texte); break;
      case RespVille: p.Ville.Affecter(Texte); break;
    }
  });
}

bool LireNombreResponsable(const QString& Texte, int32_t& Nombre) {
  const QString t = Texte.trimmed();
  if (t.isEmpty()) return false;
  // Checking the characters first refuses signs, decimal points and inner blanks before the
  // conversion: "-1" and "1 000" both fail here.
  for (QChar c : t)
    if (c < u'0' || c > u'9') return false;
  bool ok = false;
  const qulonglong v = t.toULongLong(&ok);
  // Digits alone are not enough: "2147483648" converts well but is one above the int32_t maximum
  // and is refused. Nombre is left untouched on every failure.
  if (!ok || v > static_cast<qulonglong>(std::numeric_limits<int32_t>::max())) return false;
  Nombre = static_cast<int32_t>(v);
  return true;
}

bool ModifierNombreResponsable(uint32_t Eleve, uint8_t Compte, const QString& Texte) {
  int32_t n = 0;
  // The text is checked before Changer is called, because Changer with Creer true would otherwise
  // create a record for a bad entry.
  if (Compte > 2 || !LireNombreResponsable(Texte, n)) return false;
  return Changer(Eleve, true, [&](TypeResponsable& r) {
    (Compte == 0 ? r.EnfantsACharge : Compte == 1 ? r.EnfantsSecondDegre : r.EnfantsEtablissement) = n;
  });
}

bool ModifierReferenceResponsable(uint32_t Eleve, uint8_t Partie, ReferenceResponsable Genre, uint32_t Valeur, bool Creer) {
  if (Partie > 1) return false;
  return Changer(Eleve, Creer, [&](TypeResponsable& r) {
    TypePartieResponsable& p = r.Parties[Partie];
    (Genre == RespCivilite ? p.Civilite : Genre == RespSituation ? p.Situation : p.Categorie) = Valeur;
  });
}

bool ModifierDestinataireResponsable(uint32_t Eleve, uint8_t Partie, bool Destinataire) {
  if (Partie > 1) return false;
  return Changer(Eleve, true, [&](TypeResponsable& r) { r.Parties[Partie].Destinataire = Destinataire ? 1 : 0; });
}

uint16_t LongueurChampTelephone(ChampTelephoneEleve Champ) { return Champ == TelIdentite ? 45 : 20; }

bool TelephoneEleveRang(uint32_t Eleve, uint32_t Rang, TypeTelephoneEleve& Telephone) {
  ViderTelephoneEleve(Telephone);
  if (TableTelephonesEleve == nullptr || TableEleves == nullptr || Eleve == 0) return false;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition garde(EmpilerPositionTelephonesEleve, DepilerPositionTelephonesEleve);
  AllerAEnregistrement(TableEleves, Eleve);
  // The search receives only the rank, so the student must already be the current record of
  // TableEleves.
  if (StatutTable <= 0 || !ChercherTelephoneEleve(Rang)) return false;
  std::memcpy(static_cast<void*>(&Telephone), TableTelephonesEleve, sizeof Telephone);
  return true;
}

bool ModifierTelephoneEleveRang(uint32_t Eleve, uint32_t Rang, ChampTelephoneEleve Champ, const QString& Texte) {
  if (TableTelephonesEleve == nullptr || TableEleves == nullptr || Eleve == 0 || Rang < 1 || Rang > 3) return false;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition garde(EmpilerPositionTelephonesEleve, DepilerPositionTelephonesEleve);
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable <= 0) return false;
  auto affecter = [&](TypeTelephoneEleve& t) {
    switch (Champ) {
      case TelIdentite: t.Identite.Affecter(Texte); break;
      case TelPersonnel: t.TelephonePersonnel.Affecter(Texte); break;
      case TelProfessionnel: t.TelephoneProfessionnel.Affecter(Texte); break;
    }
  };
  // An existing contact is changed in place. Otherwise the table's record buffer becomes the new
  // entry: it is emptied first so nothing of the previously current contact remains, then given
  // its student, rank and the one field.
  if (ChercherTelephoneEleve(Rang)) return ChangerEntiteCourante(TableTelephonesEleve, affecter);
  ViderTelephoneEleve(*TableTelephonesEleve);
  TableTelephonesEleve->Eleve = Eleve;
  TableTelephonesEleve->Rang = Rang;
  affecter(*TableTelephonesEleve);
  return AjouterTelephoneEleve();
}
