// Class 2nde A of EcoleDeuxClasses joined by students whose names read alike for their first 20
// characters or more (a hyphenated family name with two compound first names, a particle name,
// two family names that part at their 20th letter), graded in three languages and three sciences
// whose names begin alike, taught by two teachers whose name and first name part after the 20th
// character.
#pragma once

#include "EcoleDeuxClasses.h"

#include "KalDevoir.h"
#include "KalEleve.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class EcoleHomonymes : public EcoleDeuxClasses {
 protected:
  void SetUp() override {
    EcoleDeuxClasses::SetUp();
    ProfLangues = Professeur(72, "LEFEBVRE-DUMONT", "Marie-Christine");
    ProfSciences = Professeur(73, "LEFEBVRE-DUMONT", "Marie-Charlotte");
    const char* const eleves[][2] = {{"DUPONT-MARTINEZ", "Jean-Christophe"}, {"DUPONT-MARTINEZ", "Jean-Charles"},
                                     {"d'Harcourt-Beaumont", "Pierre-Emmanuel"}, {"d'Harcourt-Beaumont", "Pierre-Edouard"},
                                     {"Delacroix-Montmorenc", "Yann"},          {"Delacroix-Montmorent", "Yann"}};
    uint32_t id = 200;
    for (const auto& e : eleves) {
      auto r = Zero<TypeEleve>();
      r.Identifiant = id;
      r.Nom.Affecter(QString::fromUtf8(e[0]));
      r.Prenoms.Affecter(QString::fromUtf8(e[1]));
      r.Annees[1].Classe = ClasseA;
      const uint32_t eleve = Inserer(TableEleves, r);
      Membre(id + 100, ClasseA, eleve);
      Sosies.push_back(eleve);
      ++id;
    }
    const QStringList titres = TitresMatieres();
    for (uint32_t k = 0; k < static_cast<uint32_t>(titres.size()); ++k)
      Matieres.push_back(Matiere(400 + k, titres[k], k < 3 ? Langues : Sciences, k < 3 ? ProfLangues : ProfSciences));
  }

  // The whole names the results show for the look-alike students, in the fixture's order.
  QStringList NomsSosies() const {
    QStringList n;
    for (uint32_t e : Sosies) {
      AllerAEnregistrement(TableEleves, e);
      QString t;
      NomPrenomEleve(t);
      n << t;
    }
    return n;
  }
  static QStringList TitresMatieres() {
    return QString::fromUtf8("Langue vivante 1|Langue vivante 2|Langue vivante 3|Sciences physiques|"
                             "Sciences de la vie|Sciences économiques")
        .split(QLatin1Char('|'));
  }

  std::vector<uint32_t> Sosies, Matieres, ServicesMatieres;
  uint32_t ProfLangues = 0, ProfSciences = 0;

 private:
  static uint32_t Professeur(uint32_t Id, const char* Nom, const char* Prenom) {
    auto p = Zero<TypeProfesseur>();
    p.Identifiant = Id;
    p.Nom.Affecter(QString::fromUtf8(Nom));
    p.Prenom.Affecter(QString::fromUtf8(Prenom));
    return Inserer(TableProfesseurs, p);
  }
  // A subject of class A taught by that teacher, every look-alike student graded in it (each
  // his own grade), its statistics computed.
  uint32_t Matiere(uint32_t Id, const QString& Libelle, uint32_t Equivalence, uint32_t Prof) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = Id;
    m.Code.Affecter(QStringLiteral("M%1").arg(Id));
    m.Libelle.Affecter(Libelle);
    m.MetaMatiere = Equivalence;
    const uint32_t matiere = Inserer(TableMatieres, m);
    const uint32_t service = Service(Prof, matiere, ClasseA, 0);
    ServicesMatieres.push_back(service);
    std::map<uint32_t, ValeurNote> notes;
    int points = 6 + static_cast<int>(Id % 7);
    for (uint32_t e : Sosies) notes[e] = static_cast<ValeurNote>((points++ % 20) * 256 + 25 * static_cast<int>(Id % 3));
    const uint32_t devoir = Noter(service, notes);
    CalculerStatistiquesDevoirNumero(devoir);
    return matiere;
  }
};
