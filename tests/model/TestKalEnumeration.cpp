/*
 * Checks values grouped by kind: a label is refused when its kind already has it, whatever the
 * letter case, and deleting a value clears the fields that refer to it in the student and the
 * guardians. The usage check and the deletion act on the table's current record, so the tests move
 * to the value first, then reread the stored records.
 */
#include "EcoleReferentiels.h"

namespace {

class Enumerations : public EcoleReferentiels {};

}  // namespace

TEST_F(Enumerations, UnLibelleEstUniqueDansSonGenre) {
  EXPECT_NE(Valeur(2, "Interne"), 0u);
  EXPECT_EQ(Valeur(2, "INTERNE"), 0u);
  // A refused label gives 0: cadre is turned down in kind 0, while kind 3 takes Cadre and then
  // counts 2.
  EXPECT_EQ(Valeur(0, "cadre"), 0u);
  EXPECT_NE(Valeur(3, "Cadre"), 0u);
  EXPECT_EQ(NombreEnumerationsDuGenre(0), 1u);
  EXPECT_EQ(NombreEnumerationsDuGenre(3), 2u);
  AllerEnumeration(3, 2);
  EXPECT_EQ(TableEnumerations->Libelle.EnQString(), QStringLiteral("Scolaire"));
  EXPECT_EQ(RangEnumerationDansSonGenre(), 2u);
}

TEST_F(Enumerations, SupprimerUneValeurEffaceSesReferences) {
  struct Cas {
    const char* Nom;
    uint32_t EcoleReferentiels::*Valeur;
    uint32_t (*Lu)(const TypeEleve&, const TypeResponsable&);
  };
  // Paired fields are summed, so a single one left uncleared makes the result non-zero.
  const Cas cas[] = {
      {"catégorie", &EcoleReferentiels::Categorie,
       [](const TypeEleve&, const TypeResponsable& r) { return r.Parties[0].Categorie + r.Parties[1].Categorie; }},
      {"régime", &EcoleReferentiels::Regime,
       [](const TypeEleve& e, const TypeResponsable&) { return e.Annees[0].Regime + e.Annees[1].Regime; }},
      {"statut", &EcoleReferentiels::Statut, [](const TypeEleve& e, const TypeResponsable&) { return e.Statut; }},
      {"valeur des responsables", &EcoleReferentiels::Autre,
       [](const TypeEleve& e, const TypeResponsable&) { return e.ValeurResponsable1 + e.ValeurResponsable2; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    AllerAEnregistrement(TableEnumerations, this->*c.Valeur);
    EXPECT_TRUE(EnumerationEstUtilisee());
    SupprimerEnumeration();
    // Moves again so that the buffer holds the guardians as stored after the deletion.
    AllerAEnregistrement(TableResponsables, Famille);
    EXPECT_EQ(c.Lu(LeEleve(), *TableResponsables), 0u);
    AllerAEnregistrement(TableEnumerations, this->*c.Valeur);
    EXPECT_NE(StatutTable, StatutTrouve);
  }
  // The others are untouched by each deletion: everything is now clear, the student otherwise intact.
  EXPECT_EQ(LeEleve().Nationalite, Espagne);
}

TEST_F(Enumerations, LesResponsablesDUneValeurDAutreGenreNeSontPasParcourus) {
  AllerAEnregistrement(TableEnumerations, Regime);
  AllerAEnregistrement(TableResponsables, Famille);
  TableResponsables->Parties[0].Categorie = Regime;
  ModifierEnregistrement(TableResponsables);
  // Regime's number now sits in a category field, yet nothing is found: the value's kind decides
  // whether guardians are searched.
  AllerAEnregistrement(TableEnumerations, Regime);
  EXPECT_FALSE(ParcourirResponsablesDeLEnumeration(RappelExistence, nullptr));
}
