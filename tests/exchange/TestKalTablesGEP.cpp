/*
 * Checks how the GEP record tables treat duplicates, case, creation and destruction, with fresh
 * tables around each test. A table pointer doubles as the record being edited: a test fills fields
 * through it, then calls AjouterEnregistrement or ChercherCle and reads the outcome in the global
 * StatutTable. That status is shared by the tables, so it is checked right after the call it
 * belongs to.
 */
#include "KalTablesGEP.h"

#include "TableInd.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class KalTablesGEPTest : public ::testing::Test {
 protected:
  void SetUp() override { CreerTablesGEP(); }
  void TearDown() override { DetruireTablesGEP(); }
};

TEST_F(KalTablesGEPTest, SecondTeacherWithTheSameNumindIsRefused) {
  std::memset(TableProfesseursGEP, 0, sizeof(TypeProfesseurGEP));
  TableProfesseursGEP->NUMIND = "AB12";
  TableProfesseursGEP->Nom = "DUPONT";
  AjouterEnregistrement(TableProfesseursGEP);
  EXPECT_EQ(StatutTable, StatutTrouve);
  // Only the case differs from AB12 and Nom is new, so the refusal can come only from NUMIND.
  TableProfesseursGEP->NUMIND = "ab12";
  TableProfesseursGEP->Nom = "DURAND";
  AjouterEnregistrement(TableProfesseursGEP);
  EXPECT_EQ(StatutTable, StatutDoublon);
  EXPECT_EQ(NombreEnregistrements(TableProfesseursGEP), 1u);
}

TEST_F(KalTablesGEPTest, ClassCodesAreComparedWithoutCase) {
  std::memset(TableClassesGEP, 0, sizeof(TypeClasseGEP));
  TableClassesGEP->DIVCOD = "abc";
  AjouterEnregistrement(TableClassesGEP);
  TableClassesGEP->DIVCOD = "ABC";
  // Key 1 is searched with the DIVCOD held in the record. A hit loads the stored record over it,
  // so ABC reads back as abc.
  ChercherCle(TableClassesGEP, 1);
  EXPECT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(TableClassesGEP->DIVCOD.Texte(), "abc");
}

TEST_F(KalTablesGEPTest, StudentsAreUniqueByNameAndClassAndByNumber) {
  std::memset(TableElevesGEP, 0, sizeof(TypeEleveGEP));
  TableElevesGEP->Nom = "MARTIN";
  TableElevesGEP->Prenom = "Léa";
  TableElevesGEP->Classe = 1;
  TableElevesGEP->ELENOET = 10;
  AjouterEnregistrement(TableElevesGEP);
  TableElevesGEP->Classe = 2;  // same name in another class
  TableElevesGEP->ELENOET = 11;
  AjouterEnregistrement(TableElevesGEP);
  EXPECT_EQ(StatutTable, StatutTrouve);
  // Class 3 is new for this name, so number 10 alone causes the refusal.
  TableElevesGEP->Classe = 3;
  TableElevesGEP->ELENOET = 10;  // a number already taken
  AjouterEnregistrement(TableElevesGEP);
  EXPECT_EQ(StatutTable, StatutDoublon);
}

TEST_F(KalTablesGEPTest, CreationEmptiesAndDestructionNullsEveryTable) {
  std::memset(TableMatieresGEP, 0, sizeof(TypeMatiereGEP));
  TableMatieresGEP->MATIMN = "FR";
  AjouterEnregistrement(TableMatieresGEP);
  CreerTablesGEP();
  EXPECT_EQ(NombreEnregistrements(TableMatieresGEP), 0u);
  // TearDown calls this again, so it has to accept tables that are already null.
  DetruireTablesGEP();
  for (void* t : {static_cast<void*>(TableProfesseursGEP), static_cast<void*>(TableClassesGEP),
                  static_cast<void*>(TableGroupesGEP), static_cast<void*>(TableMatieresGEP),
                  static_cast<void*>(TableResponsablesGEP), static_cast<void*>(TableNomenclaturesGEP),
                  static_cast<void*>(TableSituationsGEP), static_cast<void*>(TableElevesGEP),
                  static_cast<void*>(TableDevoirsGEP)})
    EXPECT_EQ(t, nullptr);
}

}  // namespace
