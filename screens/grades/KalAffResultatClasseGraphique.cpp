/*
 * Turns accumulated averages into the figures a results graph draws, and supplies a level's
 * average and the slot colours. Averages are fixed-point, 256 units to the point, so an integer
 * division by 256 gives the bucket. Both result structures are reset before anything is computed,
 * so an early return leaves defaults and not values of an earlier call.
 */
#include "KalAffResultatClasseGraphique.h"

#include "KalMoyenne.h"
#include "KalNiveau.h"
#include "KalService.h"
#include "TableInd.h"

#include <algorithm>

namespace {

constexpr TCouleur Palette[7] = {0x0000FFFF, 0x0000FF00, 0x00FF66FF, 0x00FFFF00, 0x0000CCFF, 0x00FF99CC, 0x006666FF};
// Special codes start here; they are never plotted.
constexpr uint16_t PremierCodeSpecial = 0xFFF3;

}  // namespace

void HistogrammeMoyennes(TypeHistogramme& Histogramme, bool Facultatif, const AccumulateurNotes& Acc) {
  TypeHistogramme& h = Histogramme;
  h = TypeHistogramme{};
  h.Moyenne = MoyenneAccumulateur(Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  // Valeurs stays empty on this path, whereas a set without a highest note gets 20 zero counts.
  if (Facultatif && EstNote(h.Moyenne) && h.Moyenne < NoteDix) {
    h.Moyenne = NoteSansResultat;
    return;
  }
  h.Valeurs.assign(NombreTranchesHistogramme, 0);
  if (IndiceNoteMaximale(Acc) < 0) return;
  const auto haute = static_cast<uint16_t>(NoteMaximale(Acc));
  const auto basse = static_cast<uint16_t>(NoteMinimale(Acc));
  h.PointHaut = static_cast<int16_t>(haute / 256 + (haute % 256 != 0 ? 1 : 0));
  h.PointBas = static_cast<int16_t>(basse / 256);
  for (uint16_t i = 0; i < Acc.Longueur; ++i) {
    const uint16_t v = Acc.Notes[i];
    if (v >= PremierCodeSpecial) continue;
    // 3200 (12.50) falls in bucket 12; 3072 (12.00) does too, unless it is the highest value,
    // which goes to bucket 11.
    int tranche = v / 256;
    // The top bucket is closed on both sides: a whole highest value goes one bucket down.
    if (v % 256 == 0 && v == haute) --tranche;
    // A highest value of 0 has just become -1 and comes back to bucket 0.
    tranche = std::clamp(tranche, 0, NombreTranchesHistogramme - 1);
    ++h.Valeurs[static_cast<std::size_t>(tranche)];
    h.MaxValeurs = std::max<uint32_t>(h.MaxValeurs, h.Valeurs[static_cast<std::size_t>(tranche)]);
  }
}

void MoyenneNiveauDuService(uint32_t Equivalence, TypeMoyenneNiveau& Niveau) {
  Niveau = TypeMoyenneNiveau{};
  if (TableServices == nullptr || TableNiveaux == nullptr || NumeroEnregistrement(TableServices) == 0) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeNiveaux(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  const uint32_t niveau = NiveauDuService();
  if (niveau == 0) return;
  AllerAEnregistrement(TableNiveaux, niveau);
  if (StatutTable != StatutTrouve) return;
  Niveau.Niveau = niveau;
  Niveau.Nom = TableNiveaux->Nom.EnQString().left(6);
  ValeurNote b = NoteSansResultat, n = NoteSansResultat, e = NoteSansResultat;
  MoyennesNiveauMatiere(Equivalence, 0, b, n, e);
  Niveau.Moyenne = n;
}

// Slots 1 to 7 take the palette in order and slot 8 starts it again. Slot 0 is tested apart
// because the unsigned subtraction would wrap around.
TCouleur CouleurEmplacementGraphe(uint32_t Emplacement) {
  return Emplacement == 0 ? Palette[0] : Palette[(Emplacement - 1) % 7];
}
