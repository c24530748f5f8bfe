/*
 * Manages the teachers of a base: loading and writing them, building their labels, listing the
 * extracted ones, resetting passwords and deleting. In memory teachers and civilities are
 * designated by record number; identifiers serve in the file and are converted while reading and
 * writing. Nearly all functions act on the current record behind TableProfesseurs and read the
 * shared StatutTable after a seek, so those that move elsewhere stack the position first and
 * restore it before returning. The list functions rely on index 3, where the extracted teachers
 * come first.
 */
#include "KalProfesseur.h"

#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalEntite.h"
#include "KalService.h"
#include "KalShell.h"

#include "Interaction.h"
#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypeProfesseur* TableProfesseurs = nullptr;
TPile PileProfesseurs;
int32_t& CompteurProfesseurs = DerniersIdentifiants.Valeurs[3];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeProfesseur, Nom), 16},
    {offsetof(TypeProfesseur, Prenom), 16},
};

// Civilite is an identifier in the file and a record number in memory; this table tells the load
// and the write which field to convert.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeProfesseur, Civilite), SectionCivilites},
};

}  // namespace

void ViderProfesseur(TypeProfesseur& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeProfesseur));
  // A blank teacher counts as extracted, unlike the other fields, which start at zero.
  Enregistrement.Extrait = 1;
}

void DetruireTableProfesseurs() { DetruireTableEntite(TableProfesseurs); }

void CreerTableProfesseurs() {
  CreerTableEntite(TableProfesseurs, 3);
  TypeProfesseur* t = TableProfesseurs;
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 2, 2, &t->Prenom, sizeof t->Prenom, ComparaisonString);
  DefinirIndex(t, 3, 3, false);
  // The inverted comparison puts 1 before 0, so the extracted teachers form one block at the head
  // of the index. AllerProfesseur and NombreProfesseursExtraits compute positions from this.
  DefinirCle(t, 3, 1, &t->Extrait, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 3, 3, &t->Prenom, sizeof t->Prenom, ComparaisonString);
}

void EmpilerPositionProfesseurs() { EmpilerPositionEntite(TableProfesseurs, PileProfesseurs); }

void DepilerPositionProfesseurs() { DepilerPositionEntite(TableProfesseurs, PileProfesseurs); }

uint32_t NombreProfesseurs() { return NombreEntite(TableProfesseurs); }

int64_t TailleProfesseurs(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeProfesseur)); }

void LireTableProfesseurs(TFluxLecture& Flux, int32_t n) {
  // The count includes the reserved record: 2 records mean a single teacher and give true, 3 give
  // false.
  BaseMonoProfesseur = n < 3;
  LireTableEntite(
      Flux, n, TableProfesseurs, SectionProfesseurs, sizeof(TypeProfesseur), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
      LireEnregistrementBrut<TypeProfesseur>,
      [](TypeProfesseur& r) {
        ResoudreReferences(r, std::span<const ReferenceChamp>(References));
        return true;
      },
      [](const TypeProfesseur& r) {
        // The header gave the owner's identifier; from now on he is designated by his record number.
        if (EstCopieProfesseur && r.Identifiant == IdentifiantProprietaire)
          ProfesseurCourant = NumeroEnregistrement(TableProfesseurs);
      });
  if (ModeCopieProfesseur && IdentifiantProprietaire != 0) {
    // Merging a copy: the owner is the open base's record that his identifier corresponds to.
    uint32_t proprietaire = IdentifiantProprietaire;
    // The call turns the identifier into a record number in the local variable, so
    // IdentifiantProprietaire keeps its value. ProfesseurCourant is left as it was when no record
    // corresponds.
    if (EnregistrementDIdentifiant(proprietaire, SectionProfesseurs)) ProfesseurCourant = proprietaire;
  }
}

void EcrireTableProfesseurs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  // Both conditions are needed: a write without a selection keeps the extracted flags as they are,
  // even in copy mode.
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableProfesseurs, PileProfesseurs, [copie](TFluxEcriture& F, TypeProfesseur& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    if (copie) r.Extrait = 1;
    F.Ecrire(&r, sizeof r);
  });
}

uint32_t ProfesseurCourant = 0;
bool EstProfesseurPrincipal = false;
bool BaseMonoProfesseur = false;

void LibelleProfesseur(bool AvecCivilite, bool AvecPrenom, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  // The label is built from a copy of the current record, and the civility table is put back where
  // it was after the lookup.
  TypeProfesseur p = *TableProfesseurs;
  if (AvecCivilite && p.Civilite != 0 && TableCivilites != nullptr) {
    EmpilerPositionCivilites();
    AllerAEnregistrement(TableCivilites, p.Civilite);
    // The blank is part of the 21 characters kept, so a civility of 20 characters still ends with
    // its separator.
    if (StatutTable > 0 && TableCivilites->Libelle.Longueur > 0)
      Texte = (TableCivilites->Libelle.EnQString() + u' ').left(21);
    DepilerPositionCivilites();
  }
  Texte += p.Nom.EnQString();
  if (AvecPrenom) Texte += u' ' + p.Prenom.EnQString();
}

void LibelleProfesseurParId(uint32_t Enregistrement, bool AvecCivilite, bool AvecPrenom, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  EmpilerPositionProfesseurs();
  AllerAEnregistrement(TableProfesseurs, Enregistrement);
  // StatutTable must be tested right after the seek; when the record cannot be reached the text
  // stays empty.
  if (StatutTable > 0) LibelleProfesseur(AvecCivilite, AvecPrenom, Texte);
  DepilerPositionProfesseurs();
}

void NomFichierProfesseur(bool FormeCourte, QString& Texte) {
  Texte.clear();
  if (TableProfesseurs == nullptr) return;
  // The cut comes first and the replacement is one character for one, so the length no longer
  // changes: a short form of "AB/CD:EFG" is "AB CD EF".
  Texte = TableProfesseurs->Nom.EnQString().left(FormeCourte ? 8 : 16);
  for (QChar& c : Texte)
    if (QStringLiteral("./:<>?\\|").contains(c)) c = u' ';
}

bool EstProfesseurPrincipalDUneClasse(uint32_t Enregistrement) {
  // A class without a main teacher holds 0, so record 0 would match such a class and has to be
  // refused here.
  if (TableClasses == nullptr || Enregistrement == 0) return false;
  bool trouve = false;
  EmpilerPositionClasses();
  PremierEnregistrement(TableClasses, 0);
  while (StatutTable > 0 && !trouve) {
    // The answer is stored before the move to the next class, so the move after a match does no
    // harm; the loop then stops.
    trouve = TableClasses->ProfesseurPrincipal == Enregistrement;
    EnregistrementSuivant(TableClasses, 0);
  }
  DepilerPositionClasses();
  return trouve;
}

bool DroitsChefEtablissement() { return ProfesseurCourant == 0 && !EntreeEnseignant; }

bool SupprimerMotsDePasseProfesseurs() {
  // The menu offers it only beside the teacher list, which only the head sees; the command
  // does not rely on that.
  if (!DroitsChefEtablissement() || TableProfesseurs == nullptr) return false;
  const std::vector<uint32_t> selection = ProfesseursSelectionnes();
  if (selection.empty()) return false;
  QString question = Traduire("KalProfesseurInitialiserMotDePasse", QStringLiteral("Voulez-vous supprimer "));
  if (selection.size() == 1)
    question += QString::fromUtf8("le mot de passe du professeur sélectionné ?");
  else
    question += QStringLiteral("les mots de passe des ") + QString::number(selection.size()) +
                QString::fromUtf8(" professeurs sélectionnés ?");
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  EmpilerPositionProfesseurs();
  for (uint32_t n : selection) {
    AllerAEnregistrement(TableProfesseurs, n);
    // A selected record that cannot be reached is skipped and the others are still reset.
    if (StatutTable <= 0) continue;
    CoderMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
  }
  DepilerPositionProfesseurs();
  MarquerBaseModifiee();
  return true;
}

namespace {

// Seeks index 3 at (extracted flag, name, empty first name) and answers the position reached.
uint32_t ChercherIndexExtraits(uint8_t Extrait, const ChaineCourte<16>& Nom) {
  // This overwrites the current teacher's buffer with a search key. A caller that still needs that
  // teacher has to stack the position before, as NombreProfesseursExtraits does.
  std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
  TableProfesseurs->Extrait = Extrait;
  TableProfesseurs->Nom = Nom;
  return ChercherCle(TableProfesseurs, 3);
}

}  // namespace

bool AjouterProfesseur() {
  if (TableProfesseurs == nullptr) return false;
  // The counter moves before the insertion because the record needs its number; a refusal takes
  // the step back, so the next teacher gets the same number.
  ++CompteurProfesseurs;
  TableProfesseurs->Identifiant = static_cast<uint32_t>(CompteurProfesseurs);
  CoderMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse);
  AjouterEnregistrement(TableProfesseurs);
  if (StatutTable != StatutTrouve) {
    --CompteurProfesseurs;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

void AllerProfesseur(uint8_t Extrait, uint32_t n) {
  if (TableProfesseurs == nullptr) return;
  // The empty name seeks the start of the block with that flag. For extracted teachers, when the
  // reserved record stands there at position 1, n = 1 gives position 2.
  const uint32_t p = ChercherIndexExtraits(Extrait, ChaineCourte<16>());
  AllerAPosition(TableProfesseurs, 3, p + n);
}

uint32_t NombreProfesseursExtraits() {
  if (TableProfesseurs == nullptr || NombreProfesseurs() == 0) return 0;
  EmpilerPositionProfesseurs();
  // Seeks the first teacher that is not extracted; the records before that position are the
  // extracted ones plus the reserved one. With the reserved record, 4 extracted and 3 others, the
  // seek answers 6, and 6 - 2 = 4.
  const uint32_t p = ChercherIndexExtraits(0, ChaineCourte<16>());
  const bool atteint = StatutTable > 0;
  DepilerPositionProfesseurs();
  // Nothing lies beyond the extracted block, so the whole table counts except the reserved record.
  // The total is not 0 here, which was checked at the start, so the unsigned subtraction cannot
  // wrap.
  if (!atteint) return NombreProfesseurs() - 1;
  return p >= 2 ? p - 2 : 0;
}

bool ChercherProfesseurParNom(const QString& Texte) {
  if (TableProfesseurs == nullptr || NombreProfesseurs() == 0) return false;
  ChaineCourte<16> nom;
  nom.Affecter(Texte);
  ChercherIndexExtraits(1, nom);
  // A text after all the keys falls back to the last entry of the index.
  if (StatutTable <= 0) DernierEnregistrement(TableProfesseurs, 3);
  // The seek may run past the extracted block into the others; one step back gives the last
  // extracted teacher. With A and M extracted and B not, seeking Z reaches B and then returns M.
  if (StatutTable > 0 && TableProfesseurs->Extrait == 0) EnregistrementPrecedent(TableProfesseurs, 3);
  return StatutTable > 0 && TableProfesseurs->Identifiant > 1;
}

bool ProfesseurNumeroEstUtilise(uint32_t Enregistrement) {
  if (TableProfesseurs == nullptr) return false;
  EmpilerPositionProfesseurs();
  AllerAEnregistrement(TableProfesseurs, Enregistrement);
  // The service count takes no record number, so the teacher must have been made current first.
  // The result is kept before the position is restored.
  const bool utilise = StatutTable > 0 && NombreServicesDuProfesseur() > 0;
  DepilerPositionProfesseurs();
  return utilise;
}

void SupprimerProfesseur() {
  if (TableProfesseurs == nullptr) return;
  // The record number is taken first, since it is what the classes refer to and what brings the
  // teacher back at the end.
  const uint32_t numero = NumeroEnregistrement(TableProfesseurs);
  if (numero == 0) return;
  ParcourirServicesDuProfesseur(SupprimerService, nullptr);
  if (TableClasses != nullptr) {
    EmpilerPositionClasses();
    PremierEnregistrement(TableClasses, 1);
    while (StatutTable > 0) {
      if (TableClasses->ProfesseurPrincipal == numero) {
        TableClasses->ProfesseurPrincipal = 0;
        ModifierEnregistrement(TableClasses);
      }
      EnregistrementSuivant(TableClasses, 1);
    }
    DepilerPositionClasses();
  }
  // StatutTable still speaks of the class walk at this point, and the teacher table may have
  // moved, so the teacher is sought again before deletion.
  AllerAEnregistrement(TableProfesseurs, numero);
  if (StatutTable > 0) SupprimerEnregistrement(TableProfesseurs);
}

// The selection is split into used and unused teachers before anything is asked. With 5 selected
// and 2 used, the question announces that 2 stay, 3 are deleted, and Selection ends with the 2. It
// is left unchanged when the function returns false.
bool SupprimerSelectionProfesseurs(TypeTableauIndices& Selection) {
  if (TableProfesseurs == nullptr || Selection.Nombre == 0) return false;
  TypeTableauIndices utilises;
  for (uint32_t i = 1; i <= Selection.Nombre; ++i)
    if (ProfesseurNumeroEstUtilise(Selection[i])) AjouterElement(Selection[i], utilises);
  const uint32_t n = utilises.Nombre;
  if (n == Selection.Nombre) {
    const QString texte = n == 1
        ? Traduire("KalProfPasSupprimeCarUtilise", QString::fromUtf8("Ce professeur étant utilisé, il ne peut être supprimé !"))
        : Traduire("KalProfPasSupprimesCarUtilises",
                   QString::fromUtf8("Ces professeurs étant utilisés, ils ne peuvent être supprimés !"));
    AfficherMessage(true, texte, QString(), GenreInformation, Boutons({BoutonOK}));
    return false;
  }
  QString question;
  if (n > 0) {
    question = QString::number(n) + Traduire("KalProfProfesseur", QStringLiteral(" professeur")) +
               (n == 1 ? Traduire("KalProfNeSeraPasSupprime", QString::fromUtf8(" utilisé ne sera pas supprimé."))
                       : Traduire("KalProfNeSerontPasSupprimes", QString::fromUtf8("s utilisés ne seront pas supprimés."))) +
               QStringLiteral("\r\n") +
               Traduire("KalProfVoulezVousSupprimerLeReste", QString::fromUtf8("Voulez-vous supprimer le reste de la sélection ?"));
  } else {
    question = Traduire("KalProfVoulezVousSupprimer", QString::fromUtf8("Voulez-vous supprimer la sélection ?"));
  }
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  EmpilerPositionProfesseurs();
  for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
    if (ContientElement(Selection[i], utilises)) continue;
    AllerAEnregistrement(TableProfesseurs, Selection[i]);
    // SupprimerProfesseur deletes whichever teacher is current, so it may run only after a
    // successful seek.
    if (StatutTable > 0) SupprimerProfesseur();
  }
  DepilerPositionProfesseurs();
  MarquerBaseModifiee();
  CopierEnsemble(utilises, Selection);
  return true;
}
