// A small school of services for the service list and the NOTES area tests.
#pragma once

#include "../model/EcoleServices.h"

#include "KalAffService.h"
#include "KalShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A school with, for Martin: an English class service split into two sub-services, and a
// geometry sub-service of Durand's maths service; for Durand: a German group service over
// two classes whose part for 2nde A is attached to his German class service of 2nde A.
class EcoleListeServices : public ::testing::Test, public EcoleServices {

 public:
  // Record numbers, 0 until SetUp fills them. They are public so that a test's case table can name
  // them through pointers to members.
  uint32_t Allemand = 0, Maths = 0, Ecrit = 0, Geometrie = 0;
  uint32_t AnglaisA = 0, AllemandA = 0, AllemandLatin = 0, PartieA = 0, PartieB = 0, MathsB = 0;
  uint32_t SousOral = 0, SousEcrit = 0, SousGeometrie = 0;

  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    Allemand = Matiere(91, "ALL", "Allemand");
    Maths = Matiere(92, "MAT", "Maths");
    Ecrit = SousMatiere(96, Anglais, "Ecrit");
    Geometrie = SousMatiere(97, Maths, "Geometrie");
    // Yann and Maiwenn spread the Latin group over two classes, so the German group service made
    // below gets a part for each.
    DansGroupe(Yann, Latin);
    DansGroupe(Maiwenn, Latin);

    AnglaisA = Service(Martin, Anglais, ClasseA, 0);
    // The new sub-service is left as the current record of TableServices, so its number must be
    // read before another call moves the table.
    ASSERT_TRUE(AjouterSousService(AnglaisA, Oral, 256, false, false));
    SousOral = NumeroEnregistrement(TableServices);
    ASSERT_TRUE(AjouterSousService(AnglaisA, Ecrit, 256, false, false));
    SousEcrit = NumeroEnregistrement(TableServices);

    AllemandA = Service(Durand, Allemand, ClasseA, 0);
    AllemandLatin = Service(Durand, Allemand, 0, Latin);
    ASSERT_NE(AllemandLatin, 0u);
    // Each child of the group service goes to PartieA if its class is 2nde A, otherwise to
    // PartieB. The two assertions then prove that both parts exist.
    for (uint32_t p : Enfants(AllemandLatin, 1)) (Lire(p).Classe == ClasseA ? PartieA : PartieB) = p;
    ASSERT_NE(PartieA, 0u);
    ASSERT_NE(PartieB, 0u);
    // RattacherService is given the target service alone and attaches the current record, so the
    // table must first stand on PartieA.
    AllerAEnregistrement(TableServices, PartieA);
    ASSERT_TRUE(RattacherService(AllemandA));

    MathsB = Service(Durand, Maths, ClasseB, 0);
    ASSERT_TRUE(AjouterSousService(MathsB, Geometrie, 256, false, false));
    SousGeometrie = NumeroEnregistrement(TableServices);
    // This acts on the current record, still the geometry sub-service just added. The parent maths
    // service stays with Durand.
    ASSERT_TRUE(ChangerProfesseurService(Martin, false));
    ASSERT_EQ(Lire(SousGeometrie).Professeur, Martin);
    ListeServicesCourante = nullptr;
  }

  void TearDown() override {
    {
      // The braces end the guard's life before ListeServicesCourante is reset. The rows are
      // emptied while the tables still exist.
      GardeListeServices garde(&ListeServicesEcran);
      ViderListeServices();
    }
    ListeServicesCourante = nullptr;
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // Returns the record number, which services refer to, not Id. The last identifier is overwritten
  // rather than raised, so calls should go in ascending order of Id.
  static uint32_t Matiere(uint32_t Id, const char* Code, const char* Libelle) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = Id;
    m.Code = Code;
    m.Libelle = Libelle;
    DerniersIdentifiants[SectionMatieres] = static_cast<int32_t>(Id);
    return Inserer(TableMatieres, m);
  }

  // Matiere is here the parent subject's record number and hides the method of that name.
  static uint32_t SousMatiere(uint32_t Id, uint32_t Matiere, const char* Libelle) {
    auto s = Zero<TypeSousMatiere>();
    s.Identifiant = Id;
    s.Matiere = Matiere;
    s.Libelle = Libelle;
    DerniersIdentifiants[SectionSousMatieres] = static_cast<int32_t>(Id);
    return Inserer(TableSousMatieres, s);
  }

  // The rows in display order: "H" heading or "-" child, subject, class/group, teacher.
  static std::vector<std::string> Lignes() {
    // Needs ListeServicesCourante to point to a list. The text functions take no row and read the
    // current one, so they must run before the table moves on.
    std::vector<std::string> v;
    TypeLigneService* t = ListeServicesCourante->Lignes;
    PremierEnregistrement(t, 1);
    while (StatutTable > 0) {
      QString m, e, p;
      TexteServiceMatiere(m);
      TexteServiceEleve(ListeRessourceCourante == 4, e);
      TexteServiceProfesseur(p);
      v.push_back((t->LignePrincipale ? "H " : "- ") + m.toStdString() + " | " + e.toStdString() + " | " +
                  p.trimmed().toStdString());
      EnregistrementSuivant(t, 1);
    }
    return v;
  }

  // Sets ListeRessourceCourante before computing because Lignes reads it again for the class or
  // group text. The set of indices can be released before the rows are read.
  static std::vector<std::string> Calculer(uint8_t Genre, std::initializer_list<uint32_t> Ids,
                                           const QString& Tri1 = QStringLiteral("ColServiceMatiere"),
                                           const QString& Tri2 = QStringLiteral("ColServiceBidon")) {
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    for (uint32_t i : Ids) AjouterElementEnFin(i, ids);
    ListeRessourceCourante = Genre;
    CalculerListeServices(Genre, ids);
    TrierListeServices(Tri1, Tri2);
    LibererEnsemble(ids);
    return Lignes();
  }

  // The row of a service record in the current list; its copy.
  static TypeLigneService LigneDe(uint32_t Service) {
    // A missing service records a failure without stopping the test, and the caller gets a zeroed
    // row.
    TypeLigneService* t = ListeServicesCourante->Lignes;
    PremierEnregistrement(t, 1);
    while (StatutTable > 0) {
      if (t->Service == Service) return *t;
      EnregistrementSuivant(t, 1);
    }
    ADD_FAILURE() << "service " << Service << " absent";
    return {};
  }

  // Registered by address in SetUp, so TearDown must unregister it before the fixture is
  // destroyed.
  InteractionReponses Interaction;
};

