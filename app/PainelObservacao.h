#pragma once

#include "PainelPrompt.h"
#include "RespostasDosPrompts.h"

class QLineEdit;

// pnlObservacao: asks for an observation on a print job.
class PainelObservacao : public PainelPrompt {
    Q_OBJECT

public:
    explicit PainelObservacao(QWidget* parent = nullptr);

    // An observation prompt always starts empty.
    void Preenche(const DecisaoDaMensagem& decisao) override;
    void Button2DEnviarObsClick();

    QLineEdit* edtObs;
    TButton2D* Button2DEnviarObs;

Q_SIGNALS:
    void AtribuiObservacao(const QString& observacao, const ImpressaoDoPrompt& impressao);
};
