// A school year beginning on Monday 2 September 2024 with the default week and time slots,
// three students and three absence reasons, for the tests of absences and their durations.
#pragma once

#include "BaseExemple.h"
#include "KalAbsence.h"
#include "KalJourFerie.h"
#include "KalMotifDAbsence.h"
#include "KalPeriode.h"
#include "KalSequenceAbsence.h"

#include <QDate>

#include <cstring>
#include <vector>

// The calendar globals as they were before a test, put back after it.
struct CalendrierSauve {
  TypeDate Debut = DebutAnneeScolaire;
  TypeDate Fins[5];
  uint8_t DemiJournees[14];
  TypeDate DebutAffiche = DebutPeriodeAffichee;
  TypeDate FinAffiche = FinPeriodeAffichee;
  CalendrierSauve() {
    std::memcpy(Fins, FinsDePeriodes, sizeof Fins);
    std::memcpy(DemiJournees, DemiJourneesOuvrees, sizeof DemiJournees);
  }
  ~CalendrierSauve() {
    DebutAnneeScolaire = Debut;
    std::memcpy(FinsDePeriodes, Fins, sizeof Fins);
    std::memcpy(DemiJourneesOuvrees, DemiJournees, sizeof DemiJournees);
    DebutPeriodeAffichee = DebutAffiche;
    FinPeriodeAffichee = FinAffiche;
    InitialiserSelectionPeriode();
  }
};

struct EcoleAbsences {
  CalendrierSauve Calendrier;
  TypeDate Lundi = 0;
  uint32_t Yann = 0, Maiwenn = 0, Loic = 0;
  uint32_t Aucun = 0, Maladie = 0, Retard = 0;

  void Creer() {
    ReinitialiserEtat();
    CreerToutesTables();
    Lundi = DateVersJours(QDate(2024, 9, 2));
    DebutAnneeScolaire = Lundi;
    CalculerDatesPeriodes();
    InitialiserSelectionPeriode();
    InitialiserDemiJournees();
    AjouterDonneesParDefaut();
    AjouterSequencesAbsenceParDefaut();
    Yann = Eleve(100, "Yann");
    Maiwenn = Eleve(101, "Maïwenn");
    Loic = Eleve(102, "Loïc");
    Aucun = 1;
    Maladie = Motif("Maladie");
    Retard = Motif("Retard");
  }

  static uint32_t Eleve(int32_t Id, const char* Prenom) {
    auto e = Zero<TypeEleve>();
    e.Identifiant = Id;
    e.Nom = "Le Gall";
    e.Prenoms = Prenom;
    return Inserer(TableEleves, e);
  }

  static uint32_t Motif(const char* Libelle) {
    ViderMotifDAbsence(*TableMotifsDAbsence);
    TableMotifsDAbsence->Libelle = Libelle;
    EXPECT_TRUE(AjouterMotifDAbsence()) << Libelle;
    return NumeroEnregistrement(TableMotifsDAbsence);
  }

  // A date-time: days after the first Monday, hours and minutes.
  TypeDate A(int Jour, int Heures, int Minutes = 0) const {
    return Lundi + Jour + (Heures * 60 + Minutes) / 1440.0;
  }

  static void Courant(uint32_t Eleve) { AllerAEnregistrement(TableEleves, Eleve); }

  // An absence inserted as it is (no cut, no join).
  static uint32_t Absence(uint32_t Eleve, uint32_t Motif, TypeDate Debut, TypeDate Fin, float Duree) {
    ViderAbsence(*TableAbsences);
    TableAbsences->Eleve = static_cast<int32_t>(Eleve);
    TableAbsences->Motif = static_cast<int32_t>(Motif);
    TableAbsences->Debut = Debut;
    TableAbsences->Fin = Fin;
    TableAbsences->Duree = Duree;
    EXPECT_TRUE(AjouterAbsence());
    return NumeroEnregistrement(TableAbsences);
  }

  // The student's absences by start.
  static std::vector<TypeAbsence> AbsencesDe(uint32_t Eleve) {
    std::vector<TypeAbsence> v;
    PremierEnregistrement(TableAbsences, 2);
    while (StatutTable > 0) {
      if (static_cast<uint32_t>(TableAbsences->Eleve) == Eleve) v.push_back(*TableAbsences);
      EnregistrementSuivant(TableAbsences, 2);
    }
    return v;
  }
};
