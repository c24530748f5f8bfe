/*
 * Stores the report-card templates, reads and writes their section of the base, and adds new ones
 * under a unique name. The table's record buffer carries the data: a caller fills it, then
 * AjouterBulletin names, numbers and inserts it. AjouterBulletinsParDefaut follows that path for
 * the standard template. Older files pass through LireBulletin, which moves their fields to the
 * current places.
 */
#include "KalBulletin.h"

#include "KalEntite.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeBulletin* TableBulletins = nullptr;
TPile PileBulletins;
int32_t& CompteurBulletins = DerniersIdentifiants.Valeurs[2];

namespace {

// Position and maximum length of each string in the record. The steps of 131 are the size of one
// rubric (128 for the label, 1 for the flag, 2 for the periods), so a change to
// TypeRubriqueBulletin or to the number of rubrics must be carried over here.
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
  // The same number of bytes is read for every version; in an older record just the end is laid
  // out differently.
  Flux.Lire(&r, sizeof r);
  if (!Contexte.AnterieureA(1, 0, 4, 0)) return;
  uint8_t brut[sizeof(TypeBulletin)];
  // The record is rebuilt from a copy because its fields shift within the same memory.
  std::memcpy(brut, &r, sizeof brut);
  // There are 16 options now, starting at byte 1210. With 13, the two strings are found at 1223
  // and 1254 and move to 1226 and 1257. The options the file lacks stay 0 from the memset.
  std::size_t options = Contexte.AnterieureA(1, 0, 1, 0) ? 13 : 15;
  constexpr std::size_t debutOptions = offsetof(TypeBulletin, AfficherMoyennesInfSup);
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

void CreerTableBulletins() { CreerTableEntite(TableBulletins, 1); }

void EmpilerPositionBulletins() { EmpilerPositionEntite(TableBulletins, PileBulletins); }

void DepilerPositionBulletins() { DepilerPositionEntite(TableBulletins, PileBulletins); }

uint32_t NombreBulletins() { return NombreEntite(TableBulletins); }

int64_t TailleBulletins(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeBulletin)); }

void LireTableBulletins(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableBulletins, SectionBulletins, sizeof(TypeBulletin), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireBulletin, [&](TypeBulletin&) { return true; });
}

void EcrireTableBulletins(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableBulletins, PileBulletins, [](TFluxEcriture& F, TypeBulletin& r) {
    F.Ecrire(&r, sizeof r);
  });
}

bool AjouterBulletin(const QString& Nom) {
  if (TableBulletins == nullptr) return false;
  ChaineCourte<8> nom;
  // The name is cut before the search, so two names alike in their first 8 characters count as
  // one: "Standard2" becomes "Standard".
  nom.Affecter(Nom);
  bool present = false;
  // The search below loads other records into the buffer, so the caller's template is set aside
  // here and put back before the insertion. When the name is already taken it is not put back.
  TypeBulletin tampon = *TableBulletins;
  {
    GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
    PremierEnregistrement(TableBulletins, 0);
    while (StatutTable > 0 && !present) {
      // The move to the next record after a match does no harm, as the flag alone is used and the
      // guard restores the position.
      present = ComparaisonString(&TableBulletins->Nom, &nom, sizeof nom) == 0;
      EnregistrementSuivant(TableBulletins, 0);
    }
  }
  if (present) return false;
  *TableBulletins = tampon;
  TableBulletins->Nom = nom;
  TableBulletins->Identifiant = ++CompteurBulletins;
  AjouterEnregistrement(TableBulletins);
  if (StatutTable != StatutTrouve) {
    // Gives the number back, so a failed insertion leaves the counter as it was.
    --CompteurBulletins;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

void AjouterBulletinsParDefaut() {
  if (TableBulletins == nullptr) return;
  TypeBulletin& b = *TableBulletins;
  // Options not set below stay 0: number of tests, coefficients, heading from the settings, main
  // teacher and both dates. The previous content of the buffer is lost.
  ViderBulletin(b);
  auto rubrique = [](TypeRubriqueBulletin& r, const char* Cle, const char* Texte) {
    r.Libelle.Affecter(Traduire(Cle, QString::fromUtf8(Texte)));
    r.Affichee = 1;
  };
  b.NombreRubriquesProfesseurs = 3;
  rubrique(b.RubriquesProfesseurs[0], "KalBulletinComportement", "Comportement");
  rubrique(b.RubriquesProfesseurs[1], "KalBulletinProgression", "Progression");
  rubrique(b.RubriquesProfesseurs[2], "KalBulletinConseils", "Conseil");
  // Both counts share the six entries of RubriquesConseil: 0 to 2 are the general rubrics, 3 to 5
  // the orientation ones.
  b.NombreRubriquesGenerales = 3;
  b.NombreRubriquesOrientation = 3;
  rubrique(b.RubriquesConseil[0], "KalBulletinAssiduite", "Assiduité");
  rubrique(b.RubriquesConseil[1], "KalBulletinAutonomie", "Autonomie");
  rubrique(b.RubriquesConseil[2], "KalBulletinAppreciationGlobale", "Appréciation Globale");
  rubrique(b.RubriquesConseil[3], "KalBulletinDemandeDesFamilles", "Demande des familles");
  rubrique(b.RubriquesConseil[4], "KalBulletinAvisDuConseilDeClasse", "Avis du conseil de classe");
  rubrique(b.RubriquesConseil[5], "KalBulletinDecision", "Décision");
  // 0x000E sets bits 1, 2 and 3, the three trimesters, for the orientation rubrics. The general
  // ones keep 0.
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
  b.NomEnTete.Affecter(Traduire("KalBulletinEntete", QStringLiteral("Orvane")));
  // The presence test uses the translated name, and the identifier is given there too.
  AjouterBulletin(Traduire("KalBulletinStandard", QStringLiteral("Standard")));
}
