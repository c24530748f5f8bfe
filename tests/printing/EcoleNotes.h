// The small school of the list print tests with grades: Martin's and Durand's English services,
// the NOTES area on the classes list, and the grade screen's own grid current.
#pragma once

#include "DemandeDirecte.h"
#include "EcoleListes.h"

#include "EcnAffNote.h"
#include "EcnLstService.h"
#include "KalAffNote.h"
#include "KalCalcul.h"
#include "KalDevoir.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

constexpr ValeurNote N(int Points) { return static_cast<ValeurNote>(Points * 256); }

// Trimester 1 of the averages tests. Martin's English in 2nde A: Yann 14 then absent, Anna 9
// then 11 on an optional assignment; Durand's English in 2nde B (Maïwenn 12) and in 1ere C
// (no assignment).
class ListesDeNotes : public ListesImprimees {
 protected:
  void SetUp() override {
    ListesImprimees::SetUp();
    ChoisirPremierTrimestre();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    S = Service(Martin, Anglais, ClasseA, 0);
    S2 = Service(Durand, Anglais, ClasseB, 0);
    S3 = Service(Durand, Anglais, ClasseC, 0);
    ASSERT_NE(S * S2 * S3, 0u);
    Noter(S, 45580, {{Yann, N(14)}, {Anna, N(9)}});
    Noter(S, 45600, {{Yann, NoteAbsent}, {Anna, N(11)}}, true);
    Noter(S2, 45590, {{Maiwenn, N(12)}});
    OngletCourant = OngletNotes;
    ListeRessourceCourante = 3;
    VarianteNotes = 3;
    AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
    ServiceCourantSelection = S;
    ChoixDocuments = ChoixSelection;
    ContexteGrille = &Ecran;
  }
  // The request of the notes area from the list Liste: 2nde A selected in the class list,
  // Martin's English chosen in the service pick list and the grid Ecran's sort.
  TDemandeImpression Demande(uint8_t Liste = 3, uint8_t Choix = ChoixSelection) const {
    TDemandeImpression d = DemandeDe(OngletNotes, Liste, {ClasseA}, Choix, 3);
    d.ServiceChoisi = S;
    d.ColonneTriGrille = Ecran.ColonneTri;
    return d;
  }
  void TearDown() override {
    ContexteGrille = nullptr;
    ServiceCourantSelection = 0;
    VarianteNotes = 0;
    OrdreChronologique = false;
    DebutPeriodeAffichee = FinPeriodeAffichee = 0;
    OublierCalendrier();
    QLocale::setDefault(QLocale::c());
    ListesImprimees::TearDown();
  }
  static void Noter(uint32_t Service, TypeDate Date, std::vector<std::pair<uint32_t, ValeurNote>> Notes,
                    bool Optionnel = false) {
    auto d = Zero<TypeDevoir>();
    d.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionDevoirs]);
    d.Service = Service;
    d.Date = Date;
    d.Coefficient = 256;
    d.Optionnel = Optionnel ? 1 : 0;
    const uint32_t devoir = Inserer(TableDevoirs, d);
    Lier(devoir, Service, 1);
    for (const auto& [eleve, note] : Notes) {
      auto n = Zero<TypeNoteDEleve>();
      n.Note = note;
      n.Eleve = eleve;
      n.Devoir = devoir;
      Inserer(TableNotesDEleve, n);
    }
  }
  // Word boxes of pdftotext -bbox on the first page.
  struct Mot {
    QString Texte;
    double X1, Y1, X2, Y2;
  };
  std::vector<Mot> Mots() const {
    const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, Fichier, u"-"_s});
    std::vector<Mot> mots;
    const QRegularExpression re(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    for (auto it = re.globalMatch(html); it.hasNext();) {
      const auto m = it.next();
      mots.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return mots;
  }
  uint32_t S = 0, S2 = 0, S3 = 0;
  ContexteGrilleNotes Ecran;
};
