// handlers.h -- one function per endpoint; the router has checked the method, the token and
// the rate limit before calling.
#pragma once

#include "server/api/api_context.h"

namespace Bastion::Server::Handlers {

HttpResponse SignIn(ApiContext& context, const ApiCall& call);
HttpResponse Refresh(ApiContext& context, const ApiCall& call);
HttpResponse ListSaves(ApiContext& context, const ApiCall& call);
HttpResponse GetSave(ApiContext& context, const ApiCall& call);
HttpResponse PutSave(ApiContext& context, const ApiCall& call);
HttpResponse SubmitScore(ApiContext& context, const ApiCall& call);
HttpResponse ReadBoard(ApiContext& context, const ApiCall& call);
HttpResponse GetConfig(ApiContext& context, const ApiCall& call);
HttpResponse PostEvents(ApiContext& context, const ApiCall& call);
HttpResponse VerifyPurchase(ApiContext& context, const ApiCall& call);

}  // namespace Bastion::Server::Handlers
