/*
 * Builds the cost-centre prompt from PainelPrompt's helpers. Enviar, or Enter in the code field or
 * the name list, emits the chosen code with the print job shown above it.
 */
#include "PainelCentroCusto.h"

#include "BlocoImpressao.h"
#include "SeletorCentroCusto.h"

#include <QComboBox>
#include <QLineEdit>

PainelCentroCusto::PainelCentroCusto(QWidget* parent) : PainelPrompt("pnlCentroCusto", 132, parent)
{
    Titulo(QStringLiteral("Atribuir centro de custo"), 0, 1, 134);
    impressao = new BlocoImpressao(this, "lblCodImpressao", "lblDocumento", "lblPaginas");
    centroCusto = new SeletorCentroCusto(this, "cbCodigo", "cbNome");
    Button2DCentroCustoSim = BotaoEnviar("Button2DCentroCustoSim", QRect(165, 109, 73, 19),
                                         [this] { Button2DCentroCustoSimClick(); });
    EnviaComEnter({centroCusto->codigo, centroCusto->nome});
    RespostaEm(centroCusto->codigo);
}

void PainelCentroCusto::Button2DCentroCustoSimClick()
{
    // The code field's text as it stands, which is "-1" when nothing was chosen. A name picked in
    // the list reaches this text only when the selector writes that name's code into the field.
    Q_EMIT AtribuiCentroCusto(centroCusto->codigo->text(), impressao->Impressao());
}
