/*
 * Checks the texts shown with the notes grid: its title and the count of pupils. The title tests
 * run on the school of services built by the base fixture, passing a service's record number, the
 * kind of list, whether something is selected and a width. One of them also checks that asking for
 * a title can change the current notation, a global state. The pupil count needs no school.
 */
#include "EcoleListeServices.h"

#include "EcnAffNote.h"
#include "KalGroupe.h"
#include "KalPeriode.h"

#include <gtest/gtest.h>

namespace {

class TitreGrille : public EcoleListeServices {};

TEST_F(TitreGrille, LeTitreSuitLaListeLaSelectionEtLeService) {
  struct Cas {
    uint32_t EcoleListeServices::*Service;  // nullptr: no service
    uint8_t Genre;
    bool Selection;
    int32_t Largeur;
    QString Attendu;
  };
  // Without a service, the kind of list picks the prompt until a selection exists. For 2nde A,
  // width 3 still gives the short title and width 4 the long one. Lists of kind 3 add the teacher
  // in brackets: SousGeometrie shows Martin, its own teacher, not Durand of the parent service.
  // PartieA is titled by its class, though it comes from a group service.
  const Cas cas[] = {
      {nullptr, 1, false, 1, QString::fromUtf8("Sélectionnez une matière")},
      {nullptr, 2, false, 1, QString::fromUtf8("Sélectionnez un professeur")},
      {nullptr, 3, false, 1, QString::fromUtf8("Sélectionnez une classe")},
      {nullptr, 4, false, 1, QString::fromUtf8("Sélectionnez un groupe")},
      {nullptr, 3, true, 1, QString::fromUtf8("Sélectionnez un service")},
      {&EcoleListeServices::AnglaisA, 2, true, 3, QStringLiteral("Classe 2nde A")},
      {&EcoleListeServices::AnglaisA, 2, true, 4, QString::fromUtf8("Notes des élèves de la classe 2nde A")},
      {&EcoleListeServices::SousGeometrie, 3, true, 1, QStringLiteral("Classe 2nde B (Martin)")},
      {&EcoleListeServices::AllemandLatin, 4, true, 1, QStringLiteral("Groupe Latin")},
      {&EcoleListeServices::AllemandLatin, 4, true, 4, QString::fromUtf8("Notes des élèves du groupe Latin")},
      {&EcoleListeServices::PartieA, 3, true, 4, QString::fromUtf8("Notes des élèves de la classe 2nde A (Durand)")},
  };
  for (const Cas& c : cas) {
    const uint32_t service = c.Service != nullptr ? this->*c.Service : 0;
    EXPECT_EQ(TitreGrilleNotes(service, c.Genre, c.Selection, c.Largeur), c.Attendu) << c.Attendu.toStdString();
  }
}

// A group service brings the period choice to the group's notation; a class service leaves it.
TEST_F(TitreGrille, UnServiceDeGroupeAmeneLaNotationDuGroupe) {
  AllerAEnregistrement(TableGroupes, Latin);
  TableGroupes->TypeNotation = 2;
  ModifierEnregistrement(TableGroupes);
  // The global is put back at the end; EXPECT rather than ASSERT lets a failed check still reach
  // that line.
  const uint8_t avant = TypeNotationCourant;
  TypeNotationCourant = 1;
  TitreGrilleNotes(AnglaisA, 3, true, 1);
  EXPECT_EQ(TypeNotationCourant, 1);
  TitreGrilleNotes(AllemandLatin, 4, true, 1);
  EXPECT_EQ(TypeNotationCourant, 2);
  TypeNotationCourant = avant;
}

// Zero takes the plural.
TEST(NombreEleves, UnEleveEtPlusieurs) {
  EXPECT_EQ(TexteNombreEleves(0), QString::fromUtf8("0 élèves"));
  EXPECT_EQ(TexteNombreEleves(1), QString::fromUtf8("1 élève"));
  EXPECT_EQ(TexteNombreEleves(23), QString::fromUtf8("23 élèves"));
}

}  // namespace
