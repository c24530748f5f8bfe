/*
 * Runs a one-column pick dialogue over TableSequencesAbsence and leaves the slot picked current
 * there. The dialogue moves by rank through small callbacks, and the outcome is kept as
 * SequenceChoisie, the rank in index 2.
 */
#include "EcnSequence.h"

#include "EcnAffInfosEleveIdent.h"
#include "KalSequenceAbsence.h"
#include "TableInd.h"
#include "Traduc.h"

bool SelectionnerSequence(int32_t Mode) {
  // Set before the dialogue runs, because the cell callback captures nothing and reads this global
  // when it writes a row.
  ModeSequenceRetard = Mode == 2;
  SequenceChoisie = 1;
  DialogueIdent d;
  switch (Mode) {
    case 0:
      d.Titre = Traduire("EcnSequenceDebut", QString::fromUtf8("Début d'absence: première séquence"));
      break;
    case 1:
      d.Titre = Traduire("EcnSequenceFin", QString::fromUtf8("Fin d'absence: dernière séquence"));
      break;
    default:
      d.Titre = Traduire("EcnSequenceRetard", QString::fromUtf8("Début du cours"));
      break;
  }
  d.Options = 0;
  d.Colonnes = {{QStringLiteral("1"), ModeSequenceRetard ? 150 : 215,
                 Traduire("EcnSequenceLibelle", QStringLiteral("Libelle")), QString(), 0}};
  d.Table = TableSequencesAbsence;
  d.NombreLignes = [] { return static_cast<int32_t>(NombreSequencesAbsence()); };
  d.AllerLigne = [](int32_t l) { return AllerRangSequenceAbsence(l); };
  d.LigneDe = [](uint32_t e) {
    AllerAEnregistrement(TableSequencesAbsence, e);
    return StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(TableSequencesAbsence, 2)) : 0;
  };
  d.Cellule = [](int32_t) { return TexteSequenceListe(ModeSequenceRetard); };
  d.LigneInitiale = SequenceChoisie;
  const bool choisi = ExecuterDialogueIdent(d);
  if (choisi && TableSequencesAbsence != nullptr && NumeroEnregistrement(TableSequencesAbsence) != 0)
    SequenceChoisie = static_cast<int32_t>(PositionDansIndex(TableSequencesAbsence, 2));
  // A cancel or a rank below 1 falls back to the first slot, so the move below gets a rank of at
  // least 1.
  if (!choisi || SequenceChoisie < 1) SequenceChoisie = 1;
  AllerRangSequenceAbsence(SequenceChoisie);
  return choisi;
}
