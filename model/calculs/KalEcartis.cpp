/*
 * Carries a grade of the current assignment into the grading habits of the other teachers recorded
 * for the same equivalence, then averages it with the results. NoteEcartis starts the walk, which
 * pools the statistics of the assignment's teacher and of each colleague, converts the grade once
 * per colleague and hands it to a callback. The callback adds to a total reached through a shared
 * pointer, so that pointer must be set before the walk and put back after it.
 */
#include "KalEcartis.h"

#include "KalDevoir.h"
#include "KalRelationProfMetaMatiere.h"

#include "TableInd.h"

#include <vector>

ValeurNote ConvertirNote(ValeurNote x, ValeurNote m1, ValeurNote up1, ValeurNote down1, ValeurNote m2, ValeurNote up2,
                         ValeurNote down2) {
  if (!EstNote(x)) return x;
  if (x == m1) return m2;
  const auto u = [](ValeurNote v) { return static_cast<uint16_t>(v); };
  if (x > m1) {
    if (up1 == 0) return m2;
    const ValeurNote d = DiviserSommes(MultiplierValeurs(u(EcartNotes(x, m1)), u(up2)), u(up1));
    if (!EstNote(d)) return m2;
    const ValeurNoteLongue r = AjouterSommes(u(m2), u(d));
    return r > static_cast<ValeurNoteLongue>(NotePlafond) ? NotePlafond : static_cast<ValeurNote>(r);
  }
  if (down1 == 0) return m2;
  const ValeurNote d = DiviserSommes(MultiplierValeurs(u(EcartNotes(m1, x)), u(down2)), u(down1));
  if (!EstNote(d)) return m2;
  // Compared before subtracting, so a distance larger than m2 gives 0.00 instead of a negative
  // grade.
  return d > m2 ? ValeurNote{0} : EcartNotes(m2, d);
}

namespace {

// Sums are pooled before any division, so a teacher's records for several levels count by their
// coefficients.
struct Sommes {
  ValeurNoteLongue Moyennes = 0, EcartsHaut = 0, EcartsBas = 0, Coefficients = 0;
  void Ajouter(const TypeRelationProfMetaMatiere& r) {
    Moyennes = AjouterSommes(Moyennes, r.SommeMoyennes);
    EcartsHaut = AjouterSommes(EcartsHaut, r.SommeEcartsHaut);
    EcartsBas = AjouterSommes(EcartsBas, r.SommeEcartsBas);
    Coefficients = AjouterSommes(Coefficients, r.SommeCoefficients);
  }
};

struct Habitudes {
  ValeurNote Moyenne, Haut, Bas;
};

// The caller must have ruled out a zero Coefficients.
Habitudes HabitudesDe(const Sommes& s) {
  return {DiviserSommes(s.Moyennes, s.Coefficients), DiviserSommes(s.EcartsHaut, s.Coefficients),
          DiviserSommes(s.EcartsBas, s.Coefficients)};
}

// A gap of the assignment scaled by the colleague's over the teacher's own; a zero own gap
// leaves it as it is rather than making the no-result code a number.
ValeurNote Echelle(ValeurNote Ecart, ValeurNote Autre, ValeurNote Propre) {
  if (!EstNote(Ecart) || !EstNote(Propre) || Propre == 0 || !EstNote(Autre)) return Ecart;
  const ValeurNote r = DiviserSommes(MultiplierValeurs(static_cast<uint16_t>(Ecart), static_cast<uint16_t>(Autre)),
                                     static_cast<uint16_t>(Propre));
  return EstNote(r) ? r : Ecart;
}

struct Collegue {
  uint32_t Enregistrement;
  Sommes Totaux;
};

}  // namespace

bool ParcourirStatistiquesEcartis(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsProfMetaMatiere == nullptr || TableDevoirs == nullptr || Donnees == nullptr) return false;
  const ValeurNote note = *static_cast<const ValeurNote*>(Donnees);
  const TypeDevoir devoir = *TableDevoirs;
  GardePosition garde(EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere);
  bool resultat = false;
  if (ChercherStatistiquesDuDevoir(false)) {
    // A copy, because the table's record is next cleared to serve as the search key and then
    // overwritten by each move.
    const TypeRelationProfMetaMatiere propre = *TableRelationsProfMetaMatiere;
    const bool parNiveau = AffichageEcartis == 1;
    Sommes totauxPropres;
    std::vector<Collegue> collegues;
    auto& t = *TableRelationsProfMetaMatiere;
    ViderRelationProfMetaMatiere(t);
    t.MetaMatiere = propre.MetaMatiere;
    if (parNiveau) {
      totauxPropres.Ajouter(propre);
      t.Niveau = propre.Niveau;
      ChercherCle(TableRelationsProfMetaMatiere, 2);
      while (StatutTable > 0 && t.MetaMatiere == propre.MetaMatiere && t.Niveau == propre.Niveau) {
        if (t.Professeur != propre.Professeur) {
          collegues.push_back({NumeroEnregistrement(TableRelationsProfMetaMatiere), {}});
          collegues.back().Totaux.Ajouter(t);
        }
        EnregistrementSuivant(TableRelationsProfMetaMatiere, 2);
      }
    } else {
      // Index 3 keeps each teacher's levels together: one colleague per run of records.
      uint32_t precedent = 0;
      ChercherCle(TableRelationsProfMetaMatiere, 3);
      while (StatutTable > 0 && t.MetaMatiere == propre.MetaMatiere) {
        if (t.Professeur == propre.Professeur) {
          totauxPropres.Ajouter(t);
        } else {
          // Precedent also follows the teacher's own records. With own teacher 7, the run 4, 4, 7,
          // 9 gives two colleagues, 4 and 9, each keeping the first record of its run.
          if (collegues.empty() || t.Professeur != precedent)
            collegues.push_back({NumeroEnregistrement(TableRelationsProfMetaMatiere), {}});
          collegues.back().Totaux.Ajouter(t);
        }
        precedent = t.Professeur;
        EnregistrementSuivant(TableRelationsProfMetaMatiere, 3);
      }
    }
    if (totauxPropres.Coefficients != 0 && EstNote(devoir.Moyenne)) {
      const Habitudes p = HabitudesDe(totauxPropres);
      for (const Collegue& c : collegues) {
        if (c.Totaux.Coefficients == 0) continue;
        const Habitudes o = HabitudesDe(c.Totaux);
        // The assignment's mean is converted first, then its gaps, and these place the grade. With
        // habits 12.00 (gaps 2.00) against 11.00 (gaps 3.00), an assignment of mean 10.00 and gaps
        // 2.00 gets mean 8.00 and gaps 3.00, so a 12.00 becomes 11.00.
        const ValeurNote a = ConvertirNote(devoir.Moyenne, p.Moyenne, p.Haut, p.Bas, o.Moyenne, o.Haut, o.Bas);
        const ValeurNote h = Echelle(devoir.EcartHaut, o.Haut, p.Haut);
        const ValeurNote b = Echelle(devoir.EcartBas, o.Bas, p.Bas);
        ValeurNote convertie = ConvertirNote(note, devoir.Moyenne, devoir.EcartHaut, devoir.EcartBas, a, h, b);
        AllerAEnregistrement(TableRelationsProfMetaMatiere, c.Enregistrement);
        resultat = Rappel(&convertie);
        if (resultat) break;
      }
    }
  }
  return resultat;
}

namespace {

struct SommeConversions {
  ValeurNoteLongue Somme = 0;
  // Starts at 1 to count the teacher's own grade, which Somme leaves out.
  uint16_t Nombre = 1;
};
SommeConversions* ConversionsEnCours = nullptr;

bool AjouterConversion(void* Donnees) {
  const ValeurNote g = *static_cast<const ValeurNote*>(Donnees);
  ConversionsEnCours->Somme = AjouterSommes(ConversionsEnCours->Somme, static_cast<uint16_t>(g));
  ++ConversionsEnCours->Nombre;
  return false;
}

}  // namespace

ValeurNote NoteEcartis(ValeurNote Note) {
  if (!EstNote(Note)) return Note;
  SommeConversions s;
  // Kept so that a call made during another one gives the outer total back.
  SommeConversions* englobant = ConversionsEnCours;
  ConversionsEnCours = &s;
  ValeurNote note = Note;
  ParcourirStatistiquesEcartis(AjouterConversion, &note);
  ConversionsEnCours = englobant;
  const uint16_t g = static_cast<uint16_t>(Note);
  if (s.Nombre == 1) return Note;
  // Also keeps the index into Poids at 5 or below.
  if (s.Nombre > 5) return DiviserSomme(AjouterSommes(s.Somme, g), s.Nombre);
  // The teacher's own grade weighs more while he has few colleagues: 2.00, 1.75, 1.50, 1.25.
  static constexpr uint16_t Poids[6] = {0, 0, 512, 256 + 75, 256 + 50, 256 + 25};
  const uint16_t w = Poids[s.Nombre];
  // Each conversion weighs 256, that is 1.00. With one colleague the divisor is 256 + 512 = 768,
  // so an own 12.00 and a converted 15.00 give (15.00 + 2 * 12.00) / 3 = 13.00.
  const ValeurNoteLongue diviseur = AjouterSommes(static_cast<ValeurNoteLongue>(s.Nombre - 1) << 8, w);
  return DiviserSommes(AjouterSommes(s.Somme, MultiplierValeurs(g, w)), diviseur);
}
