/*
 * Keeps the report-card templates in a table whose current record sits in the buffer
 * TableBulletins points to. An edit changes that buffer, then stores it with AjouterEnregistrement
 * or ModifierEnregistrement, and StatutTable tells whether the table accepted it; a successful
 * edit normally ends with Valider on its EditionBase. Additions copy whatever the buffer holds, so
 * a caller must first position the table or fill the buffer. Record 1 is the fixed reference: it
 * is the source of new templates and can be neither renamed nor removed through the checked
 * functions. Two conversions link a template to periods, one from a period to its bit and one from
 * a bit to its label.
 */
#include "KalBulletin.h"

#include "KalEntite.h"

#include "KalClasse.h"
#include "KalJourFerie.h"
#include "KalPeriode.h"

#include "Traduc.h"

#include <array>

#include <cstddef>
#include <cstring>

TypeBulletin* TableBulletins = nullptr;
TPile PileBulletins;
// An alias of one slot of the shared DerniersIdentifiants, so incrementing it changes that array
// directly.
int32_t& CompteurBulletins = DerniersIdentifiants.Valeurs[2];

namespace {

// Each entry gives a string's offset and its greatest length. The rubrics are 131 bytes apart (128
// for the label, 1 for the flag, 2 for the periods) and the label comes first, so the sixth
// council label is at 5 x 131 = 655. A change to TypeRubriqueBulletin must be carried over here by
// hand.
constexpr ChampChaine Chaines[] = {
    {offsetof(TypeBulletin, Nom), 8},
    {offsetof(TypeBulletin, RubriquesProfesseurs) + 0, 127},
    {offsetof(TypeBulletin, RubriquesProfesseurs) + 131, 127},
    {offsetof(TypeBulletin, RubriquesProfesseurs) + 262, 127},
    {offsetof(TypeBulletin, RubriquesConseil) + 0, 127},
    {offsetof(TypeBulletin, RubriquesConseil) + 131, 127},
    {offsetof(TypeBulletin, RubriquesConseil) + 262, 127},
    {offsetof(TypeBulletin, RubriquesConseil) + 393, 127},
    {offsetof(TypeBulletin, RubriquesConseil) + 524, 127},
    {offsetof(TypeBulletin, RubriquesConseil) + 655, 127},
    {offsetof(TypeBulletin, FonctionSignataire), 30},
    {offsetof(TypeBulletin, NomEnTete), 30},
};

// Before 1.0.1.0 the record has 13 option bytes, before 1.0.4.0 15; the two strings follow them.
void LireBulletin(TFluxLecture& Flux, TypeBulletin& r, const ContexteLecture& Contexte) {
  // The same 1288 bytes are read whatever the version; only the place of the last fields differs.
  Flux.Lire(&r, sizeof r);
  if (!Contexte.AnterieureA(1, 0, 4, 0)) return;
  // The strings move to higher offsets that overlap their old place, so the fields are rebuilt
  // from a copy.
  uint8_t brut[sizeof(TypeBulletin)];
  std::memcpy(brut, &r, sizeof brut);
  std::size_t options = Contexte.AnterieureA(1, 0, 1, 0) ? 13 : 15;
  // The options start at byte 1210. With 13 of them the two strings are read from 1223 and 1254,
  // with 15 from 1225 and 1256; both cases land at 1226 and 1257.
  constexpr std::size_t debutOptions = offsetof(TypeBulletin, AfficherMoyennesInfSup);
  // Options that the older record lacks must read as 0, not as the first bytes of the string that
  // followed: with 13 options, the last three fields stay off.
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  std::memcpy(static_cast<void*>(&r), brut, debutOptions);
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + debutOptions, brut + debutOptions, options);
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(TypeBulletin, FonctionSignataire), brut + debutOptions + options,
              sizeof(ChaineCourte<30>));
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(TypeBulletin, NomEnTete),
              brut + debutOptions + options + sizeof(ChaineCourte<30>), sizeof(ChaineCourte<30>));
}

}  // namespace

void ViderBulletin(TypeBulletin& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeBulletin));
}

void DetruireTableBulletins() { DetruireTableEntite(TableBulletins); }

void CreerTableBulletins() {
  CreerTableEntite(TableBulletins, 2);
  // Index 2 sorts by name and accepts no duplicate; AjouterBulletin and RenommerBulletin count on
  // this refusal instead of searching for the name themselves.
  DefinirIndex(TableBulletins, 2, 1, true);
  DefinirCle(TableBulletins, 2, 1, &TableBulletins->Nom, sizeof TableBulletins->Nom, ComparaisonString);
}

void EmpilerPositionBulletins() { EmpilerPositionEntite(TableBulletins, PileBulletins); }

void DepilerPositionBulletins() { DepilerPositionEntite(TableBulletins, PileBulletins); }

uint32_t NombreBulletins() { return NombreEntite(TableBulletins); }

// Widened before multiplying: in 32 bits the product would overflow from 1,667,301 records on.
int64_t TailleBulletins(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeBulletin)); }

void LireTableBulletins(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The callback changes nothing because a template holds no reference to another table, unlike a
  // class.
  LireTableEntite(Flux, n, Contexte, TableBulletins, SectionBulletins, sizeof(TypeBulletin), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireBulletin, [&](TypeBulletin&) { return true; });
}

void EcrireTableBulletins(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableBulletins, PileBulletins, [](TFluxEcriture& F, TypeBulletin& r) {
    F.Ecrire(&r, sizeof r);
  });
}

// Only the name and identifier are set here; every other field is inserted as the buffer has it,
// which is how the creation and duplication functions make their copies.
bool AjouterBulletin(const QString& Nom) {
  EditionBase edition;
  if (TableBulletins == nullptr) return false;
  TableBulletins->Nom.Affecter(Nom);
  TableBulletins->Identifiant = ++CompteurBulletins;
  AjouterEnregistrement(TableBulletins);
  // The identifier had to be in the record before the insertion, so a refusal gives it back: a
  // counter of 4 goes to 5, then returns to 4.
  if (StatutTable != StatutTrouve) {
    --CompteurBulletins;
    return false;
  }
  edition.Valider();
  return true;
}

void AjouterBulletinsParDefaut() {
  if (TableBulletins == nullptr) return;
  TypeBulletin& b = *TableBulletins;
  // Clearing first leaves the options not set below at 0, such as the coefficients and the number
  // of assignments.
  ViderBulletin(b);
  auto rubrique = [](TypeRubriqueBulletin& r, const char* Cle, const char* Texte) {
    r.Libelle.Affecter(Traduire(Cle, QString::fromUtf8(Texte)));
    r.Affichee = 1;
  };
  b.NombreRubriquesProfesseurs = 3;
  rubrique(b.RubriquesProfesseurs[0], "KalBulletinComportement", "Comportement");
  rubrique(b.RubriquesProfesseurs[1], "KalBulletinProgression", "Progression");
  rubrique(b.RubriquesProfesseurs[2], "KalBulletinConseils", "Conseil");
  // These two counts share RubriquesConseil: the first three slots are general, the next three are
  // for orientation.
  b.NombreRubriquesGenerales = 3;
  b.NombreRubriquesOrientation = 3;
  rubrique(b.RubriquesConseil[0], "KalBulletinAssiduite", "Assiduité");
  rubrique(b.RubriquesConseil[1], "KalBulletinAutonomie", "Autonomie");
  rubrique(b.RubriquesConseil[2], "KalBulletinAppreciationGlobale", "Appréciation Globale");
  rubrique(b.RubriquesConseil[3], "KalBulletinDemandeDesFamilles", "Demande des familles");
  rubrique(b.RubriquesConseil[4], "KalBulletinAvisDuConseilDeClasse", "Avis du conseil de classe");
  rubrique(b.RubriquesConseil[5], "KalBulletinDecision", "Décision");
  // 0x000E is 2 + 4 + 8, bits 1 to 3, so the orientation rubrics start with T1, T2 and T3.
  for (int i = 3; i < 6; ++i) b.RubriquesConseil[i].Periodes = 0x000E;
  b.AfficherMoyennesInfSup = 1;
  b.AfficherEnseignants = 1;
  b.AfficherMoyenneGenerale = 1;
  b.AfficherSignataire = 1;
  b.AfficherNaissance = 1;
  b.AfficherEffectif = 1;
  b.AfficherRedoublant = 1;
  b.AfficherAbsences = 1;
  b.ImprimerAdresseResponsable = 1;
  b.Portrait = 1;
  b.FonctionSignataire.Affecter(Traduire("KalBulletinResponsable", QStringLiteral("Président Du Conseil de Classe")));
  // A report card shows the school's own header: the one of the settings, or when the template
  // is switched to its own name, the establishment's name to start from.
  b.EnTeteDesParametres = 1;
  b.NomEnTete.Affecter(NomEtablissement.Vue());
  AjouterBulletin(Traduire("KalBulletinStandard", QStringLiteral("Standard")));
}

namespace {

// Donnees points to a template's record number, which is also what a class holds in memory;
// returning true makes the walk report a use.
bool ClasseUtiliseBulletin(void* Donnees) { return TableClasses->Bulletin == *static_cast<uint32_t*>(Donnees); }

bool BulletinUtiliseParUneClasse() {
  uint32_t bulletin = NumeroEnregistrement(TableBulletins);
  return TableClasses != nullptr && ParcourirClasses(ClasseUtiliseBulletin, &bulletin);
}

struct LibellesPeriode {
  const char* Court;
  const char* Long;
};
// The position in this array is the bit number in Periodes, so the order cannot change without
// altering the meaning of stored templates.
constexpr std::array<LibellesPeriode, NombreBitsPeriodesBulletin> LibellesPeriodes = {{
    {"Notation Trimestrielle", "Notation Trimestrielle"},
    {"T1", "Trimestre1"},
    {"T2", "Trimestre2"},
    {"T3", "Trimestre3"},
    {"Notation Semestrielle", "Notation Semestrielle"},
    {"S1", "Semestre1"},
    {"S2", "Semestre2"},
    {"Notation Continue", "Notation Continue"},
    {"C", "Continue"},
}};

}  // namespace

// Record 1 counts as used even with no class on it, because ViderClasse gives number 1 to each
// blank class.
bool BulletinUtilise() {
  if (TableBulletins == nullptr) return false;
  return NumeroEnregistrement(TableBulletins) == 1 || BulletinUtiliseParUneClasse();
}

// No use check is made here, so a caller must rule out BulletinUtilise first, as
// SupprimerBulletinInutilise does.
int32_t SupprimerBulletin() {
  if (TableBulletins != nullptr) SupprimerEnregistrement(TableBulletins);
  return 0;
}

// Two bounds close in from the ends: with two blanks, "T1" and a tab, d stops at 2 and f at 4.
// Text made only of blanks gives an empty string, which the callers refuse; blanks inside the name
// stay.
QString NomBulletinSaisi(const QString& Texte) {
  qsizetype d = 0, f = Texte.size();
  auto blanc = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (d < f && blanc(Texte[d])) ++d;
  while (f > d && blanc(Texte[f - 1])) --f;
  return Texte.mid(d, f - d);
}

bool CreerBulletinNomme(const QString& Nom) {
  const QString nom = NomBulletinSaisi(Nom);
  if (TableBulletins == nullptr || nom.isEmpty()) return false;
  // Loading record 1 into the buffer is what makes the new template a copy of it.
  AllerAEnregistrement(TableBulletins, 1);
  if (StatutTable != StatutTrouve) return false;
  return AjouterBulletin(nom);
}

bool DupliquerBulletin(const QString& Nom) {
  const QString nom = NomBulletinSaisi(Nom);
  if (TableBulletins == nullptr || nom.isEmpty() || NumeroEnregistrement(TableBulletins) == 0) return false;
  return AjouterBulletin(nom);
}

bool RenommerBulletin(const QString& Nom) {
  EditionBase edition;
  const QString nom = NomBulletinSaisi(Nom);
  if (TableBulletins == nullptr || nom.isEmpty()) return false;
  const uint32_t n = NumeroEnregistrement(TableBulletins);
  // Refuses both 0, no current record, and 1, the reference template.
  if (n <= 1) return false;
  const TypeBulletin avant = *TableBulletins;
  TableBulletins->Nom.Affecter(nom);
  ModifierEnregistrement(TableBulletins);
  // The buffer still holds the refused name, so the position and the earlier contents are put
  // back.
  if (StatutTable < 0) {
    AllerAEnregistrement(TableBulletins, n);
    *TableBulletins = avant;
    return false;
  }
  edition.Valider();
  return true;
}

bool SupprimerBulletinInutilise() {
  EditionBase edition;
  if (TableBulletins == nullptr || NumeroEnregistrement(TableBulletins) == 0 || BulletinUtilise()) return false;
  SupprimerBulletin();
  edition.Valider();
  return true;
}

namespace {

bool ModeleCourant() { return TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0; }

// The current template's record updated; the base marked modified when asked and it succeeded.
bool EnregistrerModele(bool Marquer = true) {
  EditionBase edition;
  ModifierEnregistrement(TableBulletins);
  if (StatutTable < 0) return false;
  if (Marquer) edition.Valider();
  return true;
}

// Turns a 1-based slot into a pointer inside the current buffer, or null when out of range:
// council slot 4 is RubriquesConseil[3]. A change made through it lasts only once
// EnregistrerModele stores the record, and the pointer must not be kept across a move in the
// table.
TypeRubriqueBulletin* Rubrique(bool Conseil, int32_t n) {
  if (!ModeleCourant() || n < 1 || n > (Conseil ? 6 : 3)) return nullptr;
  return Conseil ? &TableBulletins->RubriquesConseil[n - 1] : &TableBulletins->RubriquesProfesseurs[n - 1];
}

}  // namespace

bool AfficherRubriqueBulletin(bool Conseil, int32_t n, bool Affichee) {
  if (Conseil && n > 3) return false;
  TypeRubriqueBulletin* r = Rubrique(Conseil, n);
  if (r == nullptr) return false;
  if (!Affichee) {
    // Counts the other shown rubrics of the trio. With 1 and 3 shown, hiding 3 finds one left and
    // passes; with 3 alone it finds none and is refused before the buffer is touched.
    int montrees = 0;
    for (int32_t k = 1; k <= 3; ++k)
      if (k != n && Rubrique(Conseil, k)->Affichee != 0) ++montrees;
    if (montrees == 0) return false;
  }
  r->Affichee = Affichee ? 1 : 0;
  return EnregistrerModele();
}

bool AfficherRubriqueOrientation(int32_t n, bool Affichee, bool& Premiere) {
  Premiere = false;
  if (n < 4 || n > 6 || !ModeleCourant()) return false;
  // Looked up before the flag changes, so ticking a rubric that is already shown does not count as
  // a first one.
  bool aucune = true;
  for (int32_t k = 4; k <= 6; ++k)
    if (TableBulletins->RubriquesConseil[k - 1].Affichee != 0) aucune = false;
  TypeRubriqueBulletin& r = TableBulletins->RubriquesConseil[n - 1];
  r.Affichee = Affichee ? 1 : 0;
  r.Periodes = 0;
  Premiere = Affichee && aucune;
  return EnregistrerModele();
}

bool FixerLibelleRubriqueBulletin(bool Conseil, int32_t n, const QString& Libelle) {
  TypeRubriqueBulletin* r = Rubrique(Conseil, n);
  if (r == nullptr || Libelle.isEmpty()) return false;
  r->Libelle.Affecter(Libelle.left(127));
  return EnregistrerModele();
}

// With bits 1 to 3 set the result is "(T1 T2 T3 )"; with no bit, a bad slot or no current template
// it is "()".
QString TextePeriodesRubrique(int32_t n) {
  QString texte = QStringLiteral("(");
  if (n >= 1 && n <= 6 && ModeleCourant()) {
    const uint16_t periodes = TableBulletins->RubriquesConseil[n - 1].Periodes;
    for (int b = 0; b < NombreBitsPeriodesBulletin; ++b)
      if (periodes & (1u << b)) texte += LibelleCourtPeriodeBulletin(b) + u' ';
  }
  return texte + u')';
}

bool FixerOptionBulletin(uint8_t TypeBulletin::*Champ, uint8_t Valeur, bool Marquer) {
  if (!ModeleCourant()) return false;
  TableBulletins->*Champ = Valeur;
  return EnregistrerModele(Marquer);
}

bool ChoisirEnTeteBulletin(bool Parametres) {
  if (!ModeleCourant()) return false;
  // Switching to the settings' header leaves NomEnTete stored, so a name typed earlier is found
  // again when switching back.
  TableBulletins->EnTeteDesParametres = Parametres ? 1 : 0;
  // A name never typed starts as the establishment's: the card names no one else.
  if (!Parametres && TableBulletins->NomEnTete.EnQString().trimmed().isEmpty())
    TableBulletins->NomEnTete.Affecter(NomEtablissement.Vue());
  return EnregistrerModele();
}

bool FixerTexteBulletin(ChaineCourte<30> TypeBulletin::*Champ, const QString& Texte) {
  if (!ModeleCourant() || Texte.isEmpty()) return false;
  (TableBulletins->*Champ).Affecter(Texte.left(30));
  return EnregistrerModele();
}

QString LibelleCourtPeriodeBulletin(int Bit) {
  return Bit >= 0 && Bit < NombreBitsPeriodesBulletin ? QString::fromUtf8(LibellesPeriodes[Bit].Court) : QString();
}

QString LibelleLongPeriodeBulletin(int Bit) {
  return Bit >= 0 && Bit < NombreBitsPeriodesBulletin ? QString::fromUtf8(LibellesPeriodes[Bit].Long) : QString();
}

int BitPeriodeBulletin(uint32_t Periode) {
  if (TablePeriodes == nullptr || Periode == 0) return 8;
  GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  AllerAEnregistrement(TablePeriodes, Periode);
  if (StatutTable != StatutTrouve || TablePeriodes->TypeNotation == 0) return 8;
  const uint8_t rang = TablePeriodes->Rang;
  // Rang counts from 0: the third trimester has rank 2 and gives bit 3, the second semester has
  // rank 1 and gives bit 6. A rank beyond the scheme falls through to 8.
  if (TypeNotationCourant == 1 && rang <= 2) return 1 + rang;
  if (TypeNotationCourant == 2 && rang <= 1) return 5 + rang;
  return 8;
}

bool BasculerPeriodeRubriqueBulletin(int32_t Rubrique, int Bit) {
  EditionBase edition;
  if (TableBulletins == nullptr || NumeroEnregistrement(TableBulletins) == 0) return false;
  if (Rubrique < 1 || Rubrique > 6 || Bit < 0 || Bit >= NombreBitsPeriodesBulletin || Bit == 0 || Bit == 4 || Bit == 7)
    return false;
  // Exclusive-or flips the one bit: 0x000E with bit 2 becomes 0x000A, and a second call restores
  // it.
  TableBulletins->RubriquesConseil[Rubrique - 1].Periodes ^= static_cast<uint16_t>(1u << Bit);
  ModifierEnregistrement(TableBulletins);
  if (StatutTable < 0) return false;
  edition.Valider();
  return true;
}
